#pragma once
// Character offsets into a text view's text as assistive technology reads it: the stored
// lines joined by line feeds, counted in UTF-16 code units as the toolkit counts them.
// The index is built only when something asks for it and then follows appended lines a
// line at a time, so a log of millions of lines costs nothing until a screen reader reads it.

#include "framework/textview/TextLines.h"

#include <cstdint>
#include <vector>

namespace framework {

// A place in the stored text: a line and a cell of it (the line's length is its end).
struct TextPosition {
  size_t line = 0;
  size_t cell = 0;
  bool operator==(const TextPosition&) const = default;
};

// A display cell: row and column.
struct RowColumn {
  size_t row = 0;
  size_t column = 0;
  bool operator==(const RowColumn&) const = default;
};

class CTextOffsets {
 public:
  // Catches up with the lines appended since the last call; starts over after a clear.
  void Sync(const CTextLines& lines);

  int64_t CharacterCount() const { return count_; }
  int64_t LineStart(size_t line) const { return starts_[line]; }
  // The offset just after a line's last character, where its line feed stands.
  int64_t LineEnd(size_t line) const;

  // Offsets out of range are clamped to the text; a line feed's offset is its line's end.
  TextPosition PositionOf(const CTextLines& lines, int64_t offset) const;
  int64_t OffsetOf(const CTextLines& lines, const TextPosition& position) const;
  // A column beyond the row's text stands for the row's end.
  int64_t OffsetOfCell(const CTextLines& lines, const RowColumn& cell) const;
  RowColumn CellOf(const CTextLines& lines, int64_t offset) const;
  // The offsets a display row spans: from its first character up to the first character
  // of the next row, so that the blanks a wrap swallowed and the line feed belong to it.
  std::pair<int64_t, int64_t> RowSpan(const CTextLines& lines, size_t row) const;

  // UTF-16 units before a cell of a line, and the cell a unit falls in.
  static int64_t UnitsBefore(const LineCells& cells, size_t cell);
  static size_t CellOfUnit(const LineCells& cells, int64_t unit);

 private:
  uint64_t clearCount_ = UINT64_MAX;
  std::vector<int64_t> starts_;
  int64_t count_ = 0;
};

}  // namespace framework
