/*
 * Checks block selections over three rows of text, and the word highlight that takes their place
 * when set. A block is left column, top row, right column and bottom row; the right column is
 * excluded and the bottom row included, so {0, 0, 5, 2} takes five cells from each of three rows.
 */
#include "framework/textview/TextSelection.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

// Three rows: "alpha one" (9), "beta" (4), "gamma three" (11); widest row 11.
CTextLines ThreeRows() {
  CTextLines lines(80);
  for (const char32_t* text : {U"alpha one", U"beta", U"gamma three"}) {
    lines.Add({text, {{0, 7, 0}}});
  }
  return lines;
}

TEST(TextSelectionTest, DragEitherWaySpansTheSameBlock) {
  EXPECT_EQ(BlockBetween(2, 0, 6, 2), BlockBetween(6, 2, 2, 0));
  EXPECT_EQ(BlockBetween(2, 0, 6, 2), (CellBlock{2, 0, 6, 2}));
  // Start and end in the same cell span no columns, as the right one is excluded.
  EXPECT_TRUE(BlockBetween(3, 1, 3, 1).Empty());
}

TEST(TextSelectionTest, SelectedTextOfABlock) {
  const CTextLines lines = ThreeRows();
  // A row too short to reach the block adds no text but keeps its line break, hence the leading
  // CRLF before "three". Rows past the last line add not even that.
  struct Case {
    const char* name;
    CellBlock block;
    std::string text;
  } cases[] = {
      {"three rows joined by crlf", {0, 0, 5, 2}, "alpha\r\nbeta\r\ngamma"},
      {"columns clipped to each row", {2, 0, 8, 2}, "pha on\r\nta\r\nmma th"},
      {"block right of a short row", {6, 1, 11, 2}, "\r\nthree"},
      {"empty block", {4, 0, 4, 2}, ""},
      {"rows below the text ignored", {0, 2, 5, 9}, "gamma"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectedText(lines, c.block, {}), c.text) << c.name;
  }
}

TEST(TextSelectionTest, WordHighlightWins) {
  const CTextLines lines = ThreeRows();
  // Row 2, start 6, length 5, so cells 6 to 10 are inside and 5 is not. The block passed along
  // with it is ignored.
  const WordHighlight word{2, 6, 5};
  EXPECT_EQ(SelectedText(lines, {0, 0, 5, 2}, word), "three");
  EXPECT_TRUE(HighlightContains(lines, word, 6, 2));
  EXPECT_TRUE(HighlightContains(lines, word, 10, 2));
  EXPECT_FALSE(HighlightContains(lines, word, 5, 2));
  EXPECT_FALSE(HighlightContains(lines, word, 6, 1));
}

TEST(TextSelectionTest, InvertSelection) {
  const CTextLines lines = ThreeRows();
  // The right edge is the widest row's 11 cells, also for the shorter rows.
  const CellBlock all{0, 0, 11, 2};
  // The rest must itself be one block, so only a selection of full height or full width that
  // touches an edge is turned round: columns 0 to 10 leave column 10 to 11. The block in the
  // middle would leave a ring and comes back as it was.
  struct Case {
    const char* name;
    CellBlock block;
    CellBlock inverted;
  } cases[] = {
      {"nothing selects all", {}, all},
      {"all selects nothing", all, {}},
      {"full height from the left edge", {0, 0, 10, 2}, {10, 0, 11, 2}},
      {"full height to the right edge", {4, 0, 11, 2}, {0, 0, 4, 2}},
      {"full width from the top", {0, 0, 11, 0}, {0, 1, 11, 2}},
      {"full width to the bottom", {0, 1, 11, 2}, {0, 0, 11, 0}},
      {"inside block unchanged", {1, 1, 3, 1}, {1, 1, 3, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InvertSelection(lines, c.block), c.inverted) << c.name;
  }
  EXPECT_EQ(InvertSelection(lines, InvertSelection(lines, {})), CellBlock{});
}

TEST(TextSelectionTest, InvertSelectionEnabling) {
  const CTextLines lines = ThreeRows();
  EXPECT_TRUE(CanInvertSelection(lines, {}, {}));
  EXPECT_TRUE(CanInvertSelection(lines, {0, 0, 10, 2}, {}));
  EXPECT_FALSE(CanInvertSelection(lines, {1, 1, 3, 1}, {}));
  // The same block can be inverted without a highlight, as checked above; the highlighted word
  // alone rules it out.
  EXPECT_FALSE(CanInvertSelection(lines, {0, 0, 10, 2}, {0, 0, 5}));
  // Without text there is nothing to select.
  EXPECT_FALSE(CanInvertSelection(CTextLines(), {}, {}));
}

}  // namespace
}  // namespace framework
