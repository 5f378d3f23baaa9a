/*
 * Works out what a rectangular block of display cells or a highlighted word covers: the text it
 * yields, whether a cell lies in the word, and the block's complement. A block's right column is
 * exclusive and its bottom row inclusive. A highlight counts cells of a stored line instead, and
 * its text takes precedence over the block's when both are present.
 */
#include "framework/textview/TextSelection.h"

#include <algorithm>

namespace framework {
namespace {

struct Edges {
  bool left, top, right, bottom;
  int Count() const { return int(left) + int(top) + int(right) + int(bottom); }
};

Edges TouchedEdges(const CTextLines& lines, const CellBlock& block) {
  const auto lastRow = static_cast<int64_t>(lines.RowCount()) - 1;
  const auto widest = static_cast<int64_t>(lines.WidestRow());
  return {block.left == 0, block.top == 0, block.right == widest, block.bottom == lastRow};
}

}  // namespace

CellBlock BlockBetween(int64_t anchorColumn, int64_t anchorRow, int64_t column, int64_t row) {
  return {std::min(anchorColumn, column), std::min(anchorRow, row), std::max(anchorColumn, column),
          std::max(anchorRow, row)};
}

bool HighlightContains(const CTextLines& lines, const WordHighlight& highlight, int64_t column,
                       int64_t row) {
  if (!highlight.Active() || row < 0 || column < 0 || row >= int64_t(lines.RowCount())) {
    return false;
  }
  const DisplayRow& display = lines.Row(static_cast<size_t>(row));
  if (int64_t(display.line) != highlight.line || column >= int64_t(display.length)) return false;
  // Columns become cells of the line, so a word split over two rows is found in both.
  const int64_t cell = display.start + column;
  return cell >= highlight.start && cell < highlight.start + highlight.length;
}

std::string SelectedText(const CTextLines& lines, const CellBlock& block,
                         const WordHighlight& highlight) {
  if (highlight.Active()) {
    if (highlight.line >= int64_t(lines.LineCount())) return {};
    // Taken from the stored line, so a word that wraps gets no line break.
    return lines.LineText(static_cast<size_t>(highlight.line), static_cast<size_t>(highlight.start),
                          static_cast<size_t>(highlight.length));
  }
  std::string text;
  if (block.Empty()) return text;
  const int64_t last = std::min<int64_t>(block.bottom, int64_t(lines.RowCount()) - 1);
  for (int64_t row = std::max<int64_t>(block.top, 0); row <= last; ++row) {
    if (row != block.top) text += "\r\n";
    const DisplayRow& display = lines.Row(static_cast<size_t>(row));
    const int64_t from = std::max<int64_t>(block.left, 0);
    const int64_t to = std::min<int64_t>(block.right, display.length);
    // A row too short to reach the block adds no text but keeps its line break, so rows stay apart
    // in the copy.
    if (to > from) {
      text += lines.LineText(display.line, display.start + static_cast<size_t>(from),
                             static_cast<size_t>(to - from));
    }
  }
  return text;
}

CellBlock SelectAllBlock(const CTextLines& lines) {
  return {0, 0, static_cast<int64_t>(lines.WidestRow()), static_cast<int64_t>(lines.RowCount()) - 1};
}

bool CanInvertSelection(const CTextLines& lines, const CellBlock& block,
                        const WordHighlight& highlight) {
  if (lines.RowCount() == 0) return false;
  if (block.Empty() && !highlight.Active()) return true;
  // With three edges touched the remainder is a single rectangle, which is all a CellBlock can
  // hold.
  return !block.Empty() && !highlight.Active() && TouchedEdges(lines, block).Count() >= 3;
}

CellBlock InvertSelection(const CTextLines& lines, const CellBlock& block) {
  if (block.Empty()) return SelectAllBlock(lines);
  const Edges edges = TouchedEdges(lines, block);
  const CellBlock all = SelectAllBlock(lines);
  if (edges.Count() == 4) return {};
  if (edges.top && edges.bottom) {
    if (edges.left) return {block.right, all.top, all.right, all.bottom};
    if (edges.right) return {all.left, all.top, block.left, all.bottom};
  }
  if (edges.left && edges.right) {
    // The inclusive bottom needs the step of one, unlike the exclusive right above: with 10
    // columns and 5 rows, rows 0 to 1 across the full width give rows 2 to 4.
    if (edges.top) return {all.left, block.bottom + 1, all.right, all.bottom};
    if (edges.bottom) return {all.left, all.top, all.right, block.top - 1};
  }
  // Fewer than three edges leave no single rectangle, so the block stays as it was.
  return block;
}

}  // namespace framework
