/*
 * Searches a small sample with FindNextMatch and compares the match, given as line, start cell and
 * length. Each search goes on from the last match; an empty one means the start when going down
 * and the end when going up. Searches do not wrap round, so beyond the final match there is no
 * result.
 */
#include "framework/textview/TextFind.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

CTextLines Sample() {
  CTextLines lines(80);
  for (const char32_t* text : {U"220 Welcome to the server", U"USER anonymous",
                               U"331 Guest login ok", U"welcome again, Welcomers"}) {
    lines.Add({text, {{0, 7, 0}}});
  }
  return lines;
}

struct FindCase {
  const char* name;
  // Given in the order text, down, match case, whole word. Rows with the text alone search
  // downwards in any case.
  FindOptions options;
  FindMatch last;
  std::optional<FindMatch> found;
};

TEST(TextFindTest, Cases) {
  const CTextLines lines = Sample();
  const FindMatch none;
  const FindCase cases[] = {
      {"down from the start, any case", {"welcome"}, none, FindMatch{0, 4, 7}},
      {"down after a match", {"welcome"}, {0, 4, 7}, FindMatch{3, 0, 7}},
      {"down in the same line", {"welcome"}, {3, 0, 7}, FindMatch{3, 15, 7}},
      {"down runs off the end", {"welcome"}, {3, 15, 7}, std::nullopt},
      {"match case", {"welcome", true, true}, none, FindMatch{3, 0, 7}},
      {"match case finds nothing", {"WELCOME", true, true}, none, std::nullopt},
      {"whole word skips longer words", {"welcome", true, false, true}, {3, 0, 7}, std::nullopt},
      {"whole word finds the word", {"login", true, false, true}, none, FindMatch{2, 10, 5}},
      {"whole word inside a word", {"nonym", true, false, true}, none, std::nullopt},
      {"up from the end", {"welcome", false}, none, FindMatch{3, 15, 7}},
      {"up after a match", {"welcome", false}, {3, 15, 7}, FindMatch{3, 0, 7}},
      {"up to an earlier line", {"welcome", false}, {3, 0, 7}, FindMatch{0, 4, 7}},
      {"up runs off the start", {"welcome", false}, {0, 4, 7}, std::nullopt},
      {"only in the last line", {"again"}, none, FindMatch{3, 8, 5}},
      {"again after the last line", {"again"}, {3, 8, 5}, std::nullopt},
      {"longer than any line", {std::string(40, 'x')}, none, std::nullopt},
      {"empty text finds nothing", {""}, none, std::nullopt},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(FindNextMatch(lines, c.options, c.last), c.found) << c.name;
  }
}

TEST(TextFindTest, CaseFoldingBeyondAscii) {
  CTextLines lines;
  lines.Add({U"Gr\u00fc\u00dfe aus M\u00dcNCHEN", {{0, 7, 0}}});
  // The search text is UTF-8 and takes 8 bytes, but matches count cells, so the length is 7.
  EXPECT_EQ(FindNextMatch(lines, {"m\xc3\xbcnchen"}, {}), (FindMatch{0, 10, 7}));
}

}  // namespace
}  // namespace framework
