// One table of listing lines per host type. Every expected name starts with its case id,
// so a failure says which case broke. Each case is parsed on its own; then every table is
// parsed as one listing, whole, byte by byte and in random chunks.

#include "tests/unit/listing/ListingTestSupport.h"

#include <gtest/gtest.h>

using namespace listing_test;

namespace {

// One case may span several lines and still give a single entry, as with names that wrap, or give
// none, as with headers and totals. An empty expected list therefore means that the parser must
// skip the lines without a trace.
struct ListingCase {
  const char* id;
  std::string lines;                  // one or more lines, each ending in CR LF
  // The fields are name, folder or file, size text, size in bytes, and the date or description,
  // with a link's target as a sixth. Folders in the Windows and detailed tables have an empty size
  // text and 0 bytes.
  std::vector<std::string> expected;  // Describe() of each entry
};

// All cases of a table go through the parser for its one host type; the name serves only to label
// failures.
struct HostTable {
  const char* name;
  HostType type;
  // Order matters, because the cases are also joined into one listing and some parsers hold a name
  // back until its columns arrive. The VMS orphan line gives nothing only because the entry before
  // it is complete; right after a line with just a name it would supply that name's columns. Add
  // new cases so that they neither leave a name waiting nor change what their neighbours give.
  std::vector<ListingCase> cases;
};

// Sizes are rounded up to whole kilobytes, so 1025 bytes show as 2KB and 0 as 0KB. The large size,
// 5368709121, is 5 GiB plus one byte: it does not fit in 32 bits and gives 5,242,880 full
// kilobytes and one more for the rest. VMS counts blocks of 512 bytes, and of "9/12" the first
// number is used: 9 * 512 = 4608, shown as 5KB. There 10485761 blocks make 5368709632 bytes.
const std::vector<HostTable>& Tables() {
  // Built on the first call and kept until the program ends, so both tests can hold references
  // into it. Some near pairs show where a rule stops. In the Unix table the first date ends the
  // columns, so a second one belongs to the name, and a numeric group is not taken for the size.
  // In the detailed table a lone dash for the size makes a folder, but a dash after a number is
  // dropped and the entry stays a file. VMS folders lose ".DIR;1", while files keep their version
  // number.
  static const std::vector<HostTable> tables = {
      {"unix", HostType::Unix,
       {
           {"01", "drwxr-xr-x   2 user     group        4096 Jan 12 10:30 01-unix-std dir\r\n",
            {"01-unix-std dir | folder | 4KB | 4096 | Jan 12 10:30"}},
           {"02", "-rw-r--r--   1 user     group        1025 Mar  4  2019 02-unix-year file\r\n",
            {"02-unix-year file | file | 2KB | 1025 | Mar  4  2019"}},
           {"03", "lrwxrwxrwx   1 user     group           7 Jan 12 10:30 03-unix-link -> usr/bin\r\n",
            {"03-unix-link | folder | 1KB | 7 | Jan 12 10:30 | -> usr/bin"}},
           {"04", "lrwxrwxrwx   1 user     group          11 Jan 12 10:30 04-unix link blanks ->  my target\r\n",
            {"04-unix link blanks | folder | 1KB | 11 | Jan 12 10:30 | -> my target"}},
           {"05", "crw-rw-rw-   1 root     root       1,   3 Jan 12 10:30 05-unix-device\r\n",
            {"05-unix-device | file | 1KB | 3 | Jan 12 10:30"}},
           {"06", "-rw-r--r--   1 user     group  5368709121 Jan 12 10:30 06-unix-above 4 GiB\r\n",
            {"06-unix-above 4 GiB | file | 5,242,881KB | 5368709121 | Jan 12 10:30"}},
           {"07", "-rw-r--r--   1 user             1234 Jan 12 10:30 07-unix-no group\r\n",
            {"07-unix-no group | file | 2KB | 1234 | Jan 12 10:30"}},
           {"08", "-rw-r--r--   1 user     group           0 Jan 12 10:30 08-unix-two  blanks\r\n",
            {"08-unix-two  blanks | file | 0KB | 0 | Jan 12 10:30"}},
           {"09", "-rw-r--r--   1 user     group          12 Jan 12 10:30 Feb 13 2020 09-unix-date in name\r\n",
            {"Feb 13 2020 09-unix-date in name | file | 1KB | 12 | Jan 12 10:30"}},
           {"10", "drwxrwxrwt   9 root     root         4096 Dec 31  1999 10-unix-sticky\r\n",
            {"10-unix-sticky | folder | 4KB | 4096 | Dec 31  1999"}},
           {"11", "-rw-r--r--   1 user     group        2048 Jan 12 10:30 11-unix-no line end",
            {"11-unix-no line end | file | 2KB | 2048 | Jan 12 10:30"}},
           {"12-total", "total 1234\r\nTOTAL 5\r\n", {}},
           {"13-dots",
            "drwxr-xr-x   2 user     group        4096 Jan 12 10:30 .\r\n"
            "drwxr-xr-x   9 user     group        4096 Jan 12 10:30 ..\r\n",
            {}},
           {"14-junk", "garbage\r\n\r\n", {}},
           {"15", "-rw-r--r--   1 bin      77           1234 Mar 04  2019 15-unix-numeric group\r\n",
            {"15-unix-numeric group | file | 2KB | 1234 | Mar 04  2019"}},
           {"16", "drwxr-xr-x   2 ftp      50           4096 Jan 12 10:30 16-unix-numeric group time\r\n",
            {"16-unix-numeric group time | folder | 4KB | 4096 | Jan 12 10:30"}},
       }},
      {"nt", HostType::WindowsNt,
       {
           {"01", "01-12-20  10:30AM       <DIR>          01-nt-std dir\r\n",
            {"01-nt-std dir | folder |  | 0 | 01-12-20  10:30AM"}},
           {"02", "01-12-20  10:30PM                 1025 02-nt-std file.txt\r\n",
            {"02-nt-std file.txt | file | 2KB | 1025 | 01-12-20  10:30PM"}},
           {"03", "12-31-99  11:59PM           5368709121 03-nt-above 4 GiB\r\n",
            {"03-nt-above 4 GiB | file | 5,242,881KB | 5368709121 | 12-31-99  11:59PM"}},
           {"04", "01-12-2020  22:30       <DIR>          04-nt-long year\r\n",
            {"04-nt-long year | folder |  | 0 | 01-12-2020  22:30"}},
           {"05", "-rw-r--r--   1 owner    group          12 Jan 12 10:30 05-nt-unix style\r\n",
            {"05-nt-unix style | file | 1KB | 12 | Jan 12 10:30"}},
           {"06-total", "total 3\r\n", {}},
           // Blanks beyond the one after the size column belong to the name.
           {"07", "01-05-20  12:00PM   10   07-nt-leading blanks\r\n",
            {"  07-nt-leading blanks | file | 1KB | 10 | 01-05-20  12:00PM"}},
           {"08", "01-05-20  12:00PM       <DIR>            08-nt-dir leading blanks\r\n",
            {"  08-nt-dir leading blanks | folder |  | 0 | 01-05-20  12:00PM"}},
           {"09", "01-05-20  12:00PM <DIR> 09-nt-narrow dir\r\n",
            {"09-nt-narrow dir | folder |  | 0 | 01-05-20  12:00PM"}},
       }},
      {"detailed", HostType::UnixDetailedList,
       {
           {"01", "01-det-folder/         -  Public files\r\n",
            {"01-det-folder | folder |  | 0 | Public files"}},
           {"02", "02-det-file         1234  Read me first\r\n",
            {"02-det-file | file | 2KB | 1234 | Read me first"}},
           {"03", "03-det-no-description  99\r\n", {"03-det-no-description | file | 1KB | 99 | "}},
           {"04", "04-det-link           12 -> /usr/local/bin\r\n",
            {"04-det-link | folder |  | 0 | /usr/local/bin"}},
           {"05", "05-det-dash           12 - dashed description\r\n",
            {"05-det-dash | file | 1KB | 12 | dashed description"}},
           {"06", "06-det-very-long-name-that-wraps\r\n            4321  wrapped description\r\n",
            {"06-det-very-long-name-that-wraps | file | 5KB | 4321 | wrapped description"}},
           {"07", "07-det-equals         = = described folder\r\n",
            {"07-det-equals | folder |  | 0 | described folder"}},
           {"08", "08-det-big   5368709121  above 4 GiB\r\n",
            {"08-det-big | file | 5,242,881KB | 5368709121 | above 4 GiB"}},
           {"09-indented", "    an indented line\r\n\r\n", {}},
       }},
      {"vms", HostType::VmsMultiNet,
       {
           {"01-header", "Directory DISK$USER:[ANONYMOUS]\r\n\r\n", {}},
           {"02", "02-VMS-PUB.DIR;1            1  29-JUN-1994 12:03 [ANONYMOUS] (RWE,RWE,RE,RE)\r\n",
            {"02-VMS-PUB | folder | 1KB | 512 | 29-JUN-1994 12:03 [ANONYMOUS] (RWE,RWE,RE,RE)"}},
           {"03", "03-VMS-README.TXT;3         4   1-JAN-1995 10:00 [SYSTEM] (RWED,RWED,RE,RE)\r\n",
            {"03-VMS-README.TXT;3 | file | 2KB | 2048 | 1-JAN-1995 10:00 [SYSTEM] (RWED,RWED,RE,RE)"}},
           {"04",
            "04-VMS-A_VERY_LONG_FILE_NAME_THAT_WRAPS.TXT;1\r\n"
            "                            2   1-JAN-1995 10:00 [SYSTEM] (RWED,RWED,RE,RE)\r\n",
            {"04-VMS-A_VERY_LONG_FILE_NAME_THAT_WRAPS.TXT;1 | file | 1KB | 1024 | "
             "1-JAN-1995 10:00 [SYSTEM] (RWED,RWED,RE,RE)"}},
           {"05", "05-VMS-DATA.DAT;2        9/12   1-JAN-1995 10:00 [SYSTEM] (RWED,RWED,RE,)\r\n",
            {"05-VMS-DATA.DAT;2 | file | 5KB | 4608 | 1-JAN-1995 10:00 [SYSTEM] (RWED,RWED,RE,)"}},
           {"06", "06-VMS-BIG.BAK;1     10485761   1-JAN-1995 10:00 [SYSTEM] (RWED,RWED,RE,)\r\n",
            {"06-VMS-BIG.BAK;1 | file | 5,242,881KB | 5368709632 | 1-JAN-1995 10:00 [SYSTEM] (RWED,RWED,RE,)"}},
           {"07-orphan", "                            3   1-JAN-1995 10:00 [SYSTEM] (RWED)\r\n", {}},
           {"08-summary",
            "Total of 5 files, 10485777 blocks.\r\nGrand total of 1 directory, 5 files, 10485777 blocks.\r\n",
            {}},
       }},
  };
  return tables;
}

// Joins a table's cases into one listing and collects what they should give in the same pass, so
// both follow the same order. The expected entries are appended and the vector is not cleared
// first, so the caller has to pass an empty one.
std::string WholeListing(const HostTable& table, std::vector<std::string>& expected) {
  std::string listing;
  for (const ListingCase& c : table.cases) {
    listing += c.lines;
    // A case may end without a line end; inside a longer listing it needs one.
    if (!c.lines.empty() && c.lines.back() != '\n') listing += "\r\n";
    // Cases that expect nothing add nothing here, yet their lines are in the listing, so an entry
    // made from them by mistake shows up as an extra one.
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  }
  return listing;
}

}  // namespace

// With no other lines before it, a case cannot lean on a name column or a waiting name from its
// neighbours. A case that passes here and fails in the joined listing points to state carried from
// line to line.
TEST(ListingTable, EachCaseAlone) {
  for (const HostTable& table : Tables()) {
    for (const ListingCase& c : table.cases) {
      // The host name is needed beside the id, since the ids start again in each table.
      SCOPED_TRACE(std::string(table.name) + " case " + c.id);
      EXPECT_EQ(ParseWhole(table.type, c.lines), c.expected);
    }
  }
}

// Data from a server can be split anywhere, even between CR and LF or within a name that wraps,
// and the entries must not depend on it. All the ways of feeding the listing are held to the same
// expected list, not just compared with each other.
TEST(ListingTable, WholeTableAsOneListingInAnyChunking) {
  for (const HostTable& table : Tables()) {
    SCOPED_TRACE(table.name);
    // Declared inside the loop because WholeListing appends; otherwise one table's entries would
    // be expected in the next.
    std::vector<std::string> expected;
    const std::string listing = WholeListing(table, expected);
    EXPECT_EQ(ParseWhole(table.type, listing), expected) << "whole";
    // The smallest pieces possible: each line end and each column is met half finished at some
    // point.
    EXPECT_EQ(ParseBytewise(table.type, listing), expected) << "byte by byte";
    // The seeds are fixed numbers and not taken from a clock, and the message names the one that
    // failed.
    for (unsigned seed = 1; seed <= 20; ++seed) {
      EXPECT_EQ(ParseRandomSplits(table.type, listing, seed), expected) << "random splits, seed " << seed;
    }
  }
}
