/*
 * Checks the lookup of numbered texts and the filling of their places. LoadResText finds a text by
 * number, in the suite's table or in a table passed to it, and gives an empty text for an unknown
 * number. FormatInserts puts inserts into a pattern and cuts an overlong result at a character
 * boundary, and FormatResText joins lookup and filling.
 */
#include "framework/text/ResText.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(ResText, EveryNumberTheProgramsAskForHasAText) {
  const int used[] = {1,  2,  3,  4,  5,  6,  7,  8,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                      21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 40, 41,
                      42, 43, 44, 46, 50, 51, 52, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65,
                      66, 67, 68, 69, 70, 71, 72, 73, 74, 76, 77, 78, 79, 80, 81, 82, 83, 84,
                      85, 86, 87, 88, 89, 90, 91, 92, 93, 94};
  for (int number : used) EXPECT_FALSE(LoadResText(number).empty()) << number;
  for (int number = 5000; number <= 5050; ++number) {
    EXPECT_FALSE(LoadResText(number).empty()) << number;
  }
}

TEST(ResText, SwitchWordsDifferFromEachOther) {
  for (int a = 4; a <= 7; ++a) {
    // Starting at a + 1 compares each pair of the four words once and never a word with itself.
    for (int b = a + 1; b <= 7; ++b) EXPECT_NE(LoadResText(a), LoadResText(b));
  }
}

TEST(ResText, AMissingNumberGivesAnEmptyText) {
  EXPECT_EQ(LoadResText(0), "");
  EXPECT_EQ(LoadResText(-1), "");
  EXPECT_EQ(LoadResText(4999), "");
}

TEST(ResText, ProgramTablesAreSearchedLikeTheSuiteTable) {
  // Number 7 is also in the suite table, yet the passed table's text wins. Number 1 is only in the
  // suite table and gives an empty text, so there is no fall back.
  static constexpr std::array<ResTextEntry, 2> kOwn{{{57344, "FTP"}, {7, "own seven"}}};
  EXPECT_EQ(LoadResText(kOwn, 57344), "FTP");
  EXPECT_EQ(LoadResText(kOwn, 7), "own seven");
  EXPECT_EQ(LoadResText(kOwn, 1), "");
}

// A place without an insert vanishes, "%%" becomes one percent sign, and a percent sign that
// starts no valid place stays as it is.
TEST(ResText, InsertsFillNumberedPlaces) {
  struct Case {
    const char* pattern;
    std::initializer_list<std::string_view> inserts;
    const char* result;
  } cases[] = {
      {"%1 in %2", {"a", "b"}, "a in b"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"%1% of %2", {"50", "x"}, "50% of x"},
      {"100%%", {}, "100%"},
      {"%3 missing", {"a"}, " missing"},
      {"%1", {"%2"}, "%2"},  // an insert is not scanned again
      {"trailing %", {}, "trailing %"},
      {"%0 and %a", {"x"}, "%0 and %a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatInserts(c.pattern, c.inserts), c.result) << c.pattern;
  }
  // This also proves that text 55 has a place to fill.
  EXPECT_NE(FormatResText(55, {"12"}).find("12"), std::string::npos);
}

TEST(ResText, LongResultsAreCutWithoutSplittingACharacter) {
  // The 1022 letters and the two bytes of the last character make 1024, which is too long. Keeping
  // one of the two would leave broken UTF-8, so both are dropped.
  const std::string longInsert(1022, 'a');
  const std::string result = FormatInserts("%1\xC3\xA4", {longInsert});  // ä is two bytes
  EXPECT_EQ(result, longInsert);
  EXPECT_EQ(CutUtf8("ab\xE2\x82\xAC", 4), "ab");  // the euro sign takes three
  EXPECT_EQ(CutUtf8("ab\xE2\x82\xAC", 5), "ab\xE2\x82\xAC");
}

}  // namespace
