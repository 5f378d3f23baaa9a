/*
 * Fills a text store with decoded lines and checks how it cuts them into display rows and gives
 * the cells back. A row is a start and a length within its line. Rewrap cuts the stored lines
 * again, which changes row numbers and the widest row but not line numbers.
 */
#include "framework/textview/TextLines.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

DecodedLine Line(std::u32string text) { return {std::move(text), {{0, 7, 0}}}; }

// Contains no blanks, so such text can only be broken hard at the width.
std::u32string Letters(size_t count) {
  std::u32string text;
  for (size_t i = 0; i < count; ++i) text.push_back(U'a' + char32_t(i % 26));
  return text;
}

// The blank replaces a letter, so its position must be below the length.
std::u32string WithBlankAt(size_t length, size_t blank) {
  std::u32string text = Letters(length);
  text[blank] = U' ';
  return text;
}

struct WrapCase {
  const char* name;
  int width;
  std::u32string text;
  std::vector<std::pair<uint32_t, uint32_t>> rows;  // start, length
};

TEST(TextLinesTest, WrapCases) {
  std::u32string trailingBlanks = Letters(80) + U"   ";
  // The blank at a break belongs to neither row: with one at 78 the next row starts at 79 and has
  // 100 - 79 = 21 cells. A blank right at the width counts too. One too far back is ignored, as at
  // 50 of 80 or at 2 of 6, and the row is then cut at full width.
  const WrapCase cases[] = {
      {"no blank breaks hard", 80, Letters(100), {{0, 80}, {80, 20}}},
      {"blank at 78 is the break", 80, WithBlankAt(100, 78), {{0, 78}, {79, 21}}},
      {"blank at the width itself", 80, WithBlankAt(100, 80), {{0, 80}, {81, 19}}},
      {"blank at 60 is the lowest used", 80, WithBlankAt(100, 60), {{0, 60}, {61, 39}}},
      {"blank at 50 is too far back", 80, WithBlankAt(100, 50), {{0, 80}, {80, 20}}},
      {"exactly the width", 80, Letters(80), {{0, 80}}},
      {"empty line gives an empty row", 80, U"", {{0, 0}}},
      {"blanks after a break are skipped", 10, U"abcdefgh     ijk", {{0, 10}, {13, 3}}},
      {"trailing blanks give no empty row", 80, trailingBlanks, {{0, 80}}},
      {"narrow width breaks no lower than five", 6, U"ab cdefgh", {{0, 6}, {6, 3}}},
  };
  for (const WrapCase& c : cases) {
    CTextLines lines(c.width);
    lines.Add(Line(c.text));
    std::vector<std::pair<uint32_t, uint32_t>> rows;
    for (size_t i = 0; i < lines.RowCount(); ++i) rows.emplace_back(lines.Row(i).start, lines.Row(i).length);
    EXPECT_EQ(rows, c.rows) << c.name;
  }
}

TEST(TextLinesTest, WidestRowAndRewrap) {
  CTextLines lines(80);
  lines.Add(Line(Letters(100)));
  lines.Add(Line(U"short"));
  EXPECT_EQ(lines.RowCount(), 3u);
  EXPECT_EQ(lines.WidestRow(), 80u);
  // The 100 letters now take rows of 30, 30, 30 and 10, so the second line starts at row 4, and
  // cell 65 lies in row 2, which covers 60 to 89.
  lines.Rewrap(30);
  EXPECT_EQ(lines.RowCount(), 5u);
  EXPECT_EQ(lines.WidestRow(), 30u);
  EXPECT_EQ(lines.FirstRowOfLine(1), 4u);
  EXPECT_EQ(lines.RowOfCell(0, 65), 2u);
  // A width below the minimum is raised to it.
  lines.Rewrap(2);
  EXPECT_EQ(lines.WrapWidth(), CTextLines::kMinimumWrapWidth);
}

TEST(TextLinesTest, NarrowAndWideLinesKeepTheirCells) {
  CTextLines lines;
  lines.Add(Line(U"caf\u00e9"));
  lines.Add(Line(U"\u20ac \U0001F600"));
  EXPECT_EQ(lines.LineText(0), "caf\xc3\xa9");
  EXPECT_EQ(lines.LineText(1), "\xe2\x82\xac \xf0\x9f\x98\x80");
  // Indexes count cells, so the last character is at 2 although the euro sign before it takes
  // three bytes in UTF-8.
  EXPECT_EQ(lines.Cells(1)[2], U'\U0001F600');
  EXPECT_EQ(lines.LineText(0, 1, 2), "af");
}

TEST(TextLinesTest, ManyLinesSpanSeveralBlocks) {
  CTextLines lines;
  const std::u32string text = Letters(1000);
  for (int i = 0; i < 3000; ++i) lines.Add(Line(text));
  // Lines are read back only after all 3000 were added, so early ones must survive the growth. The
  // step of 499 samples seven of them, from 0 to 2994.
  for (size_t i = 0; i < lines.LineCount(); i += 499) {
    EXPECT_EQ(lines.Cells(i).Slice(0, 1000), text) << i;
  }
  lines.Clear();
  EXPECT_EQ(lines.RowCount(), 0u);
  EXPECT_EQ(lines.WidestRow(), 0u);
}

}  // namespace
}  // namespace framework
