// MLSD lines become the same entries as LIST lines: exact sizes, times, kinds, links.

#include "ftp/engine/listing/MlsdListParser.h"
#include "tests/unit/listing/ListingTestSupport.h"

#include <gtest/gtest.h>

using namespace listing_test;

namespace {

std::vector<std::string> ParseMachine(std::string_view listing, bool bytewise = false) {
  CMlsdListParser parser;
  parser.SetThousandsSeparator(",");
  std::vector<std::string_view> chunks;
  if (bytewise) {
    for (size_t i = 0; i < listing.size(); ++i) chunks.push_back(listing.substr(i, 1));
  } else {
    chunks.push_back(listing);
  }
  return Describe(ParseListing(parser, chunks));
}

TEST(MachineListing, EachLineKindGivesItsEntry) {
  struct Case {
    const char* line;
    std::vector<std::string> entries;
  } cases[] = {
      {"modify=20261221140145;perm=r;size=1025;type=file;unique=fe00g; name with blanks.txt\r\n",
       {"name with blanks.txt | file | 2KB | 1025 | 2026-12-21 14:01"}},
      {"type=file;size=5368709121;modify=20190304050600.123; big.iso\r\n",
       {"big.iso | file | 5,242,881KB | 5368709121 | 2019-03-04 05:06"}},
      {"type=dir;sizd=4096;modify=20261221140145; pub\r\n", {"pub | folder |  | 0 | 2026-12-21 14:01"}},
      {"Type=OS.unix=slink:/srv/pub;modify=20261221140145; bin\r\n",
       {"bin | folder |  | 0 | 2026-12-21 14:01 | -> /srv/pub"}},
      {"type=OS.unix=symlink; here\r\n", {"here | folder |  | 0 |  | -> here"}},
      {"type=cdir;modify=20261221140145; .\r\ntype=pdir; ..\r\n", {}},
      // The name is all after the first blank, leading blanks of the name included.
      {"type=file;size=1;  two leading\r\n", {" two leading | file | 1KB | 1 | "}},
      // A size that is not a number is no size; a bad time is no time.
      {"type=file;size=12x;modify=2026; odd\r\n", {"odd | file |  | 0 | "}},
      // No facts, no name, or a name that would leave the folder: nothing.
      {"no-facts-here\r\n", {}},
      {"type=file;size=1;\r\n", {}},
      {"type=file; a/b\r\ntype=dir; ..\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseMachine(c.line), c.entries);
    EXPECT_EQ(ParseMachine(c.line, true), c.entries);
  }
}

TEST(MachineListing, FactsAndTimesAreReadAsTheStandardWritesThem) {
  std::map<std::string, std::string> facts;
  std::string name;
  ASSERT_TRUE(SplitMachineListingLine("Size=10;TYPE=file;unique=ab;x; name", facts, name));
  EXPECT_EQ(facts["size"], "10");
  EXPECT_EQ(facts["type"], "file");
  EXPECT_EQ(facts.count("x"), 0u);
  EXPECT_EQ(name, "name");
  EXPECT_EQ(MachineTimeText("20240229235959"), "2024-02-29 23:59");
  EXPECT_EQ(MachineTimeText("2024022923595"), "");
  EXPECT_EQ(MachineTimeText("2024022923595a"), "");
}

}  // namespace
