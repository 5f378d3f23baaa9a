#pragma once
// The stored text of a text view: decoded lines with their colour runs, and the display
// rows they wrap into. Plain C++, so that layout, selection and find run headless.
//
// A log window can collect millions of lines, so the cells live in large shared blocks
// instead of one allocation per line: a line whose cells all fit in eight bits keeps one
// byte per cell, other lines four. Rows refer to their line by offsets, never copy text.

#include "framework/textview/LineDecoder.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace framework {

// One display row: a piece of a stored line. Indexes are 32-bit to keep a row small; a
// view holds far fewer than four thousand million lines.
struct DisplayRow {
  uint32_t line = 0;
  uint32_t start = 0;
  uint32_t length = 0;
};

// Read access to the cells of one stored line.
class LineCells {
 public:
  LineCells() = default;
  LineCells(const uint8_t* narrow, const char32_t* wide, size_t size)
      : narrow_(narrow), wide_(wide), size_(size) {}
  size_t size() const { return size_; }
  // Whether a cell may hold a character beyond eight bits.
  bool Wide() const { return wide_ != nullptr; }
  char32_t operator[](size_t i) const { return wide_ ? wide_[i] : narrow_[i]; }
  std::u32string Slice(size_t start, size_t length) const;

 private:
  const uint8_t* narrow_ = nullptr;
  const char32_t* wide_ = nullptr;
  size_t size_ = 0;
};

// Hands out spans inside big blocks; a span never crosses a block, and blocks never move.
template <typename T>
class SpanArena {
 public:
  struct Ref {
    uint32_t block = 0;
    uint32_t offset = 0;
  };
  Ref Store(const T* data, size_t count);
  const T* At(Ref ref) const { return blocks_[ref.block].data.get() + ref.offset; }
  void Clear() { blocks_.clear(); }

 private:
  struct Block {
    std::unique_ptr<T[]> data;
    size_t capacity = 0;
    size_t used = 0;
  };
  std::vector<Block> blocks_;
};

class CTextLines {
 public:
  static constexpr int kMinimumWrapWidth = 5;

  explicit CTextLines(int wrapWidth = 80) : wrapWidth_(wrapWidth) {}

  // Stores a decoded line and wraps it; returns the index of its first display row.
  size_t Add(const DecodedLine& line);
  void Clear();
  // Goes up by one at every Clear, so that a reader that indexes the lines can tell
  // "lines were added" from "the text started over".
  uint64_t ClearCount() const { return clearCount_; }
  // Re-wraps every stored line to a new width (at least kMinimumWrapWidth).
  void Rewrap(int wrapWidth);

  int WrapWidth() const { return wrapWidth_; }
  size_t LineCount() const { return lines_.size(); }
  LineCells Cells(size_t line) const;
  std::span<const ColourRun> Runs(size_t line) const;
  // The text of a line, or of part of it, as UTF-8.
  std::string LineText(size_t line, size_t start = 0, size_t length = SIZE_MAX) const;

  size_t RowCount() const { return rows_.size(); }
  const DisplayRow& Row(size_t row) const { return rows_[row]; }
  size_t WidestRow() const { return widestRow_; }
  // The first display row of a stored line.
  size_t FirstRowOfLine(size_t line) const;
  // The display row that holds the cell `offset` of `line`.
  size_t RowOfCell(size_t line, size_t offset) const;

 private:
  struct StoredLine {
    SpanArena<uint8_t>::Ref narrow;
    SpanArena<char32_t>::Ref wide;
    SpanArena<ColourRun>::Ref runs;
    uint32_t length = 0;
    uint32_t runCount = 0;
    uint32_t firstRow = 0;
    bool isWide = false;
  };

  void Wrap(uint32_t line);

  int wrapWidth_;
  uint64_t clearCount_ = 0;
  std::vector<StoredLine> lines_;
  std::vector<DisplayRow> rows_;
  size_t widestRow_ = 0;
  SpanArena<uint8_t> narrowCells_;
  SpanArena<char32_t> wideCells_;
  SpanArena<ColourRun> runs_;
};

// UTF-8 of a run of cells.
std::string CellsToUtf8(std::u32string_view cells);

}  // namespace framework
