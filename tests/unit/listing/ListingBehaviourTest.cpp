// What the parsers do beyond single lines: the learnt name column and the second pass,
// long lines, sizes for display, path rules of each host type, and choosing a parser.

#include "ftp/engine/site/HostType.h"
#include "ftp/engine/listing/SizeText.h"
#include "tests/unit/listing/ListingTestSupport.h"

#include <gtest/gtest.h>

using namespace listing_test;

namespace {

std::vector<std::string> Names(HostType type, std::string_view listing) {
  auto parser = Parser(type);
  std::vector<std::string> names;
  for (const ListingEntry& entry : ParseListing(*parser, {listing})) names.push_back(entry.name);
  return names;
}

}  // namespace

// Lines without a date the parser knows fall back on the learnt name column.
TEST(ListingNameColumn, CasesByListing) {
  struct Case {
    const char* id;
    std::string listing;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"01-same column keeps blanks", "-rw 2020-01-12 alpha\r\n-rw 2020-01-12 my file\r\n",
       {"alpha", "my file"}},
      {"02-first name with blank fixed at the end",
       "-rw 2020-01-12 my file\r\n-rw 2020-01-12 other\r\n-rw 2020-01-12 x y z\r\n",
       {"my file", "other", "x y z"}},
      {"03-second pass renames folders too", "drw 2020-01-12 a b\r\ndrw 2020-01-12 c\r\n", {"a b", "c"}},
      {"04-line without blank before name", "-rw 2020-01-12 alpha\r\nnoblank\r\n", {"alpha"}},
      {"05-one line a column to the right keeps the column",
       "-rw 2020-01-12 alpha\r\n-rw  2020-01-12 beta\r\n-rw 2020-01-12 my gamma\r\n",
       {"alpha", "beta", "my gamma"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Names(HostType::Unix, c.listing), c.names);
    EXPECT_EQ(ParseBytewise(HostType::Unix, c.listing), ParseWhole(HostType::Unix, c.listing));
  }
}

// A server with fixed-width columns pushes the fields of a line with a long size to the
// right; its date must not become part of its name, nor drag the other names along.
TEST(ListingNameColumn, WideSizeDoesNotShiftNames) {
  const std::string listing =
      "-rw-r--r--   1 root     root     5368709121 Dec 19 08:48 big.iso\r\n"
      "-rw-r--r--   1 root     root           1025 Dec 19 08:48 name with blanks.txt\r\n"
      "drwxr-xr-x   2 root     root           4096 Dec 19 08:48 pub\r\n";
  EXPECT_EQ(Names(HostType::Unix, listing), (std::vector<std::string>{"big.iso", "name with blanks.txt", "pub"}));
}

TEST(ListingLines, LongLineIsCutTheSameWayInAnyChunking) {
  const std::string longName(700, 'n');
  const std::string listing = "-rw-r--r-- 1 u g 5 Jan 12 10:30 " + longName + "\r\n" +
                              "-rw-r--r-- 1 u g 6 Jan 12 10:30 after\r\n";
  const auto whole = ParseWhole(HostType::Unix, listing);
  ASSERT_EQ(whole.size(), 2u);
  auto parser = Parser(HostType::Unix);
  const auto entries = ParseListing(*parser, {listing});
  EXPECT_EQ(entries[0].rawLine.size(), CListParser::kMaxLineLength);
  EXPECT_EQ(entries[1].name, "after");
  EXPECT_EQ(ParseBytewise(HostType::Unix, listing), whole);
}

// A long run of lines without a gap, as a hostile server may send to a parser that joins
// such lines to the next: whatever a parser joins stays within the line limit, so the work
// per line stays bounded and the parse linear in the listing's size.
TEST(ListingLines, JoinedLinesStayWithinTheLineLimit) {
  std::string listing;
  for (int i = 0; i < 5000; ++i) listing += "ab\r\n";
  listing += "   5 described\r\n";
  listing += "-rw-r--r-- 1 u g 5 Jan 12 10:30 after\r\n";
  for (HostType type : {HostType::Unix, HostType::WindowsNt, HostType::UnixDetailedList, HostType::VmsMultiNet}) {
    SCOPED_TRACE(static_cast<int>(type));
    auto parser = Parser(type);
    for (const ListingEntry& entry : ParseListing(*parser, {listing})) {
      EXPECT_LE(entry.name.size(), CListParser::kMaxLineLength);
      // A VMS entry keeps its name line and its columns line together.
      EXPECT_LE(entry.rawLine.size(), (type == HostType::VmsMultiNet ? 2 : 1) * CListParser::kMaxLineLength + 1);
    }
  }
  // A name that wraps onto the next line is still joined with it.
  EXPECT_EQ(ParseWhole(HostType::UnixDetailedList, std::string(300, 'n') + "\r\n   5 described\r\n"),
            (std::vector<std::string>{std::string(300, 'n') + " | file | 1KB | 5 | described"}));
}

TEST(ListingLines, EmptyListingGivesNoEntries) {
  for (HostType type : {HostType::Unix, HostType::WindowsNt, HostType::UnixDetailedList, HostType::VmsMultiNet}) {
    EXPECT_TRUE(ParseWhole(type, "").empty());
  }
}

TEST(ListingLines, ParserStartsEachListingAfresh) {
  auto parser = Parser(HostType::VmsMultiNet);
  // A name left waiting for its columns at the end of one listing is not glued onto the next.
  ParseListing(*parser, {"LONG_NAME.TXT;1\r\n"});
  const auto entries = ParseListing(*parser, {"   2  1-JAN-1995 10:00 [SYSTEM] (RWED)\r\nB.TXT;1  1  1-JAN-1995 [S] (R)\r\n"});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "B.TXT;1");
}

TEST(SizeText, WholeKilobytesRoundedUpWithSeparator) {
  struct Case {
    std::int64_t bytes;
    const char* separator;
    const char* text;
  };
  const Case cases[] = {
      {0, ",", "0KB"},           {1, ",", "1KB"},
      {1024, ",", "1KB"},        {1025, ",", "2KB"},
      {1024000, ",", "1,000KB"}, {1234567890, ".", "1.205.633KB"},
      {999 * 1024, ",", "999KB"}, {INT64_MAX, "", "9007199254740992KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(FormatSizeText(c.bytes, c.separator), c.text);
  }
  EXPECT_EQ(ParseDecimalPrefix("99999999999999999999999"), INT64_MAX);
  EXPECT_EQ(ParseDecimalPrefix("12ab"), 12);
}

TEST(PathRules, ByHostType) {
  enum class Rule { Pwd, Enter, Inaccessible };
  struct Case {
    HostType type;
    Rule rule;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {HostType::Unix, Rule::Pwd, "/pub/incoming", "/pub/incoming"},
      {HostType::Unix, Rule::Enter, "/pub", "/pub"},
      {HostType::WindowsNt, Rule::Pwd, "/C:/temp/new", "\\C:\\temp\\new"},
      {HostType::VmsMultiNet, Rule::Pwd, "DISK$USER:[ANONYMOUS.PUB]", "ANONYMOUS.PUB"},
      {HostType::VmsMultiNet, Rule::Pwd, "DISK$USER:[ANONYMOUS", "DISK$USER:[ANONYMOUS"},
      {HostType::VmsMultiNet, Rule::Pwd, "no brackets", "no brackets"},
      {HostType::VmsMultiNet, Rule::Enter, "ANONYMOUS.PUB", "[ANONYMOUS.PUB]"},
      {HostType::VmsMultiNet, Rule::Inaccessible, "[ANONYMOUS.PUB]", "ANONYMOUS.PUB"},
      {HostType::VmsMultiNet, Rule::Inaccessible, "X", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    auto parser = MakeListParser(c.type);
    std::string path = c.in;
    if (c.rule == Rule::Pwd) parser->AdjustPwdPath(path);
    if (c.rule == Rule::Enter) parser->OnEnterFolder(path);
    if (c.rule == Rule::Inaccessible) parser->OnFolderInaccessible(path);
    EXPECT_EQ(path, c.out);
  }
}

TEST(ParserChoice, SeparatorPropertiesAndSystemNames) {
  struct Case {
    HostType type;
    char separator;
    PropertyPages pages;
  };
  const Case cases[] = {
      {HostType::AutoDetect, '/', PropertyPages::GeneralAndPermissions},
      {HostType::Unix, '/', PropertyPages::GeneralAndPermissions},
      {HostType::UnixDetailedList, '/', PropertyPages::GeneralAndPermissions},
      {HostType::WindowsNt, '\\', PropertyPages::General},
      {HostType::VmsMultiNet, '.', PropertyPages::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(MakeListParser(c.type)->PathSeparator(), c.separator);
    EXPECT_EQ(MakeListParser(c.type)->PropertiesPages(), c.pages);
  }
  EXPECT_EQ(HostTypeFromSystemWord("Windows_NT"), HostType::WindowsNt);
  EXPECT_EQ(HostTypeFromSystemWord("VMS"), HostType::VmsMultiNet);
  EXPECT_EQ(HostTypeFromSystemWord("UNIX"), HostType::Unix);
  EXPECT_EQ(HostTypeFromSystemWord("windows_nt"), HostType::Unix);
  EXPECT_EQ(HostTypeFromNumber(7), HostType::Unix);
  EXPECT_EQ(HostTypeFromNumber(3), HostType::UnixDetailedList);
}

TEST(ParserChoice, NewParserIsTheSameKindWithTheSameSeparator) {
  for (HostType type : {HostType::Unix, HostType::WindowsNt, HostType::UnixDetailedList, HostType::VmsMultiNet}) {
    auto parser = Parser(type);
    auto fresh = parser->NewParser();
    EXPECT_EQ(typeid(*fresh), typeid(*parser));
    EXPECT_EQ(fresh->ThousandsSeparator(), ",");
  }
}
