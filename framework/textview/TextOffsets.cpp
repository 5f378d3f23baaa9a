/*
 * Translates between UTF-16 offsets in the whole text, line and cell positions, and display rows
 * and columns. Sync keeps the starting offset of each line, and the conversions over the whole
 * text read that table, so it must run after lines are added or cleared and before they are used.
 * Rewrapping needs no new Sync, since the table holds no rows.
 */
#include "framework/textview/TextOffsets.h"

#include <algorithm>

namespace framework {

int64_t CTextOffsets::UnitsBefore(const LineCells& cells, size_t cell) {
  cell = std::min(cell, cells.size());
  int64_t units = int64_t(cell);
  // Just cells above U+FFFF take two units, so a narrow line needs no scan.
  if (cells.Wide()) {
    for (size_t i = 0; i < cell; ++i) units += cells[i] > 0xFFFF ? 1 : 0;
  }
  return units;
}

// Both units of a surrogate pair give the same cell: for a, U+1F600, b the units 1 and 2 fall in
// cell 1 and unit 3 in cell 2.
size_t CTextOffsets::CellOfUnit(const LineCells& cells, int64_t unit) {
  if (unit <= 0) return 0;
  if (!cells.Wide()) return std::min(size_t(unit), cells.size());
  int64_t units = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    units += cells[i] > 0xFFFF ? 2 : 1;
    if (units > unit) return i;
  }
  return cells.size();
}

void CTextOffsets::Sync(const CTextLines& lines) {
  if (clearCount_ != lines.ClearCount() || starts_.size() > lines.LineCount()) {
    clearCount_ = lines.ClearCount();
    starts_.clear();
    count_ = 0;
  }
  for (size_t line = starts_.size(); line < lines.LineCount(); ++line) {
    // The extra one is the line feed: "ab" and "c" start at 0 and 3, and the count is 4.
    const int64_t start = line == 0 ? 0 : count_ + 1;
    starts_.push_back(start);
    const LineCells cells = lines.Cells(line);
    count_ = start + UnitsBefore(cells, cells.size());
  }
}

int64_t CTextOffsets::LineEnd(size_t line) const {
  return line + 1 < starts_.size() ? starts_[line + 1] - 1 : count_;
}

TextPosition CTextOffsets::PositionOf(const CTextLines& lines, int64_t offset) const {
  if (starts_.empty()) return {};
  offset = std::clamp<int64_t>(offset, 0, count_);
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  // The first start is 0 and the offset is not negative, so upper_bound cannot return the
  // beginning and the subtraction holds.
  const size_t line = size_t(after - starts_.begin()) - 1;
  return {line, CellOfUnit(lines.Cells(line), offset - starts_[line])};
}

int64_t CTextOffsets::OffsetOf(const CTextLines& lines, const TextPosition& position) const {
  if (starts_.empty()) return 0;
  const size_t line = std::min(position.line, starts_.size() - 1);
  return starts_[line] + UnitsBefore(lines.Cells(line), position.cell);
}

int64_t CTextOffsets::OffsetOfCell(const CTextLines& lines, const RowColumn& cell) const {
  if (lines.RowCount() == 0) return 0;
  const DisplayRow& row = lines.Row(std::min(cell.row, lines.RowCount() - 1));
  return OffsetOf(lines, {row.line, row.start + std::min<size_t>(cell.column, row.length)});
}

RowColumn CTextOffsets::CellOf(const CTextLines& lines, int64_t offset) const {
  if (lines.RowCount() == 0) return {};
  const TextPosition position = PositionOf(lines, offset);
  const size_t row = lines.RowOfCell(position.line, position.cell);
  const DisplayRow& display = lines.Row(row);
  const size_t column = position.cell > display.start ? position.cell - display.start : 0;
  // An offset in blanks swallowed by the wrap lands at the row's end.
  return {row, std::min<size_t>(column, display.length)};
}

std::pair<int64_t, int64_t> CTextOffsets::RowSpan(const CTextLines& lines, size_t row) const {
  const DisplayRow& display = lines.Row(row);
  const int64_t start = OffsetOf(lines, {display.line, display.start});
  if (row + 1 < lines.RowCount() && lines.Row(row + 1).line == display.line) {
    return {start, OffsetOf(lines, {display.line, lines.Row(row + 1).start})};
  }
  const int64_t end = LineEnd(display.line);
  // The last line has no line feed to include.
  return {start, end < count_ ? end + 1 : end};
}

}  // namespace framework
