#pragma once
// The candidate address around one cell of a display row: the run of characters up to a
// blank, comma or double quote, also stopped by an opening bracket on the left and a
// closing one on the right; angle brackets stay when both enclose it, and a sentence's
// final full stop is dropped. The view needs the word's position as well as its text, so
// that it can highlight it.

#include <cstddef>
#include <optional>
#include <string_view>

namespace framework {

struct CellSpan {
  size_t start = 0;
  size_t length = 0;
  bool operator==(const CellSpan&) const = default;
};

std::optional<CellSpan> AddressAroundCell(std::u32string_view row, size_t position);

}  // namespace framework
