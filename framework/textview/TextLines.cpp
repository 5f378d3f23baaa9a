/*
 * Stores decoded lines in shared blocks and cuts them into display rows. Add copies a line's cells
 * and colour runs, then wraps the line; Rewrap rebuilds the rows alone and leaves the cells where
 * they are. Every line owns at least one row, and its rows stand together in line order, which
 * firstRow and RowOfCell rely on. Pointers handed out by Cells and Runs stay valid while lines are
 * added and end with Clear.
 */
#include "framework/textview/TextLines.h"

#include <algorithm>
#include <cstring>

namespace framework {
namespace {

constexpr size_t kBlockBytes = size_t{1} << 20;

bool IsBreakSpace(char32_t ch) {
  return ch == U' ' || ch == U'\t' || ch == U'\r' || ch == U'\n' || ch == U'\v' || ch == U'\f';
}

// Each continuation byte carries six bits: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

}  // namespace

std::string CellsToUtf8(std::u32string_view cells) {
  std::string out;
  out.reserve(cells.size());
  for (char32_t ch : cells) AppendUtf8(out, ch);
  return out;
}

std::u32string LineCells::Slice(size_t start, size_t length) const {
  std::u32string out;
  if (start >= size_) return out;
  // Limiting by the rest of the line also lets LineText pass SIZE_MAX for "up to the end" without
  // overflow.
  length = std::min(length, size_ - start);
  out.resize(length);
  for (size_t i = 0; i < length; ++i) out[i] = (*this)[start + i];
  return out;
}

// Only the last block is tried; when its free space is too small the rest stays unused and a new
// block begins. A span longer than a normal block gets a block of exactly its size. An empty first
// span still creates a block, so At has one to index.
template <typename T>
typename SpanArena<T>::Ref SpanArena<T>::Store(const T* data, size_t count) {
  const size_t blockCount = std::max<size_t>(1, kBlockBytes / sizeof(T));
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < count) {
    const size_t capacity = std::max(blockCount, count);
    blocks_.push_back({std::make_unique_for_overwrite<T[]>(capacity), capacity, 0});
  }
  Block& block = blocks_.back();
  if (count != 0) std::memcpy(block.data.get() + block.used, data, count * sizeof(T));
  const Ref ref{static_cast<uint32_t>(blocks_.size() - 1), static_cast<uint32_t>(block.used)};
  block.used += count;
  return ref;
}

template class SpanArena<uint8_t>;
template class SpanArena<char32_t>;
template class SpanArena<ColourRun>;

size_t CTextLines::Add(const DecodedLine& line) {
  StoredLine stored;
  stored.length = static_cast<uint32_t>(line.text.size());
  stored.isWide = std::any_of(line.text.begin(), line.text.end(),
                              [](char32_t ch) { return ch > 0xFF; });
  if (stored.isWide) {
    stored.wide = wideCells_.Store(line.text.data(), line.text.size());
  } else {
    // No cell exceeds 0xFF here, so narrowing to bytes loses nothing.
    std::vector<uint8_t> narrow(line.text.begin(), line.text.end());
    stored.narrow = narrowCells_.Store(narrow.data(), narrow.size());
  }
  stored.runs = runs_.Store(line.runs.data(), line.runs.size());
  stored.runCount = static_cast<uint32_t>(line.runs.size());
  lines_.push_back(stored);
  const size_t firstRow = rows_.size();
  Wrap(static_cast<uint32_t>(lines_.size() - 1));
  return firstRow;
}

void CTextLines::Clear() {
  ++clearCount_;
  lines_.clear();
  lines_.shrink_to_fit();
  rows_.clear();
  rows_.shrink_to_fit();
  widestRow_ = 0;
  narrowCells_.Clear();
  wideCells_.Clear();
  runs_.Clear();
}

void CTextLines::Rewrap(int wrapWidth) {
  wrapWidth_ = std::max(wrapWidth, kMinimumWrapWidth);
  // Row indexes taken earlier no longer hold after this; line indexes and cell offsets do.
  rows_.clear();
  widestRow_ = 0;
  for (uint32_t line = 0; line < lines_.size(); ++line) Wrap(line);
}

// Breaks at the last blank within the final twenty cells of the width, else hard at the
// width; the blanks after a break are not carried to the next row.
void CTextLines::Wrap(uint32_t line) {
  StoredLine& stored = lines_[line];
  stored.firstRow = static_cast<uint32_t>(rows_.size());
  const LineCells cells = Cells(line);
  // The constructor takes any width, so the minimum is applied here as well.
  const size_t width = static_cast<size_t>(std::max(wrapWidth_, kMinimumWrapWidth));
  // At width 80 the search runs from cell 80 down to 60. The lower bound of at least 5 also makes
  // every row advance and keeps the unsigned pos from passing zero.
  const size_t lowest = std::max<size_t>(kMinimumWrapWidth, width > 20 ? width - 20 : 0);
  size_t start = 0;
  while (cells.size() - start > width) {
    size_t length = width;
    for (size_t pos = width; pos >= lowest; --pos) {
      if (cells[start + pos] == U' ') {
        length = pos;
        break;
      }
    }
    // The row's length leaves out the blank: at width 10, "hello world foo" gives a row at 0 of
    // length 5, then one at 6 of length 9.
    rows_.push_back({line, static_cast<uint32_t>(start), static_cast<uint32_t>(length)});
    widestRow_ = std::max(widestRow_, length);
    start += length;
    while (start < cells.size() && IsBreakSpace(cells[start])) ++start;
  }
  // A line that ended in the blanks of a break has no further text: no empty row for it.
  if (start < cells.size() || start == 0) {
    const size_t length = cells.size() - start;
    rows_.push_back({line, static_cast<uint32_t>(start), static_cast<uint32_t>(length)});
    widestRow_ = std::max(widestRow_, length);
  }
}

LineCells CTextLines::Cells(size_t line) const {
  const StoredLine& stored = lines_[line];
  if (stored.isWide) return LineCells(nullptr, wideCells_.At(stored.wide), stored.length);
  return LineCells(narrowCells_.At(stored.narrow), nullptr, stored.length);
}

std::span<const ColourRun> CTextLines::Runs(size_t line) const {
  const StoredLine& stored = lines_[line];
  return {runs_.At(stored.runs), stored.runCount};
}

std::string CTextLines::LineText(size_t line, size_t start, size_t length) const {
  return CellsToUtf8(Cells(line).Slice(start, length));
}

size_t CTextLines::FirstRowOfLine(size_t line) const { return lines_[line].firstRow; }

// A cell in the blanks between two rows belongs to the earlier row, and an offset past the line's
// end to its last row.
size_t CTextLines::RowOfCell(size_t line, size_t offset) const {
  size_t row = lines_[line].firstRow;
  while (row + 1 < rows_.size() && rows_[row + 1].line == line && rows_[row + 1].start <= offset) {
    ++row;
  }
  return row;
}

}  // namespace framework
