#pragma once
// Selection in a text view: a rectangular block of display cells, or a highlighted word
// of one stored line (a find match, or the word under a context menu).

#include "framework/textview/TextLines.h"

#include <cstdint>
#include <string>

namespace framework {

// Columns and rows in display cells; right is exclusive, bottom inclusive.
struct CellBlock {
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = -1;

  bool Empty() const { return left >= right || bottom < top; }
  bool Contains(int64_t column, int64_t row) const {
    return !Empty() && column >= left && column < right && row >= top && row <= bottom;
  }
  bool operator==(const CellBlock&) const = default;
};

struct WordHighlight {
  int64_t line = -1;
  int64_t start = -1;
  int64_t length = 0;

  bool Active() const { return start >= 0; }
  bool operator==(const WordHighlight&) const = default;
};

// The block a mouse drag spans from its anchor to the pointer, whichever way round.
CellBlock BlockBetween(int64_t anchorColumn, int64_t anchorRow, int64_t column, int64_t row);

// Whether the display cell (column, row) shows a character of the highlighted word.
bool HighlightContains(const CTextLines& lines, const WordHighlight& highlight, int64_t column,
                       int64_t row);

// The word of the highlight when there is one, else the block's rows clipped to their
// text and joined by CR LF.
std::string SelectedText(const CTextLines& lines, const CellBlock& block,
                         const WordHighlight& highlight);

CellBlock SelectAllBlock(const CTextLines& lines);
bool CanInvertSelection(const CTextLines& lines, const CellBlock& block,
                        const WordHighlight& highlight);
// The complement of a block that touches three or four edges of the text; any other
// block comes back unchanged.
CellBlock InvertSelection(const CTextLines& lines, const CellBlock& block);

}  // namespace framework
