/*
 * Widens from one cell in both directions to the nearest stopping characters, then trims the ends
 * to give the address as a start and length within the row.
 */
#include "framework/textview/WordAtCell.h"

namespace framework {
namespace {

bool IsSeparator(char32_t ch) { return ch == U' ' || ch == U',' || ch == U'"'; }
bool StopsLeft(char32_t ch) { return IsSeparator(ch) || ch == U'<' || ch == U'(' || ch == U'['; }
bool StopsRight(char32_t ch) { return IsSeparator(ch) || ch == U'>' || ch == U')' || ch == U']'; }

}  // namespace

std::optional<CellSpan> AddressAroundCell(std::u32string_view row, size_t position) {
  if (position >= row.size() || IsSeparator(row[position])) return std::nullopt;
  const auto size = static_cast<std::ptrdiff_t>(row.size());
  auto start = static_cast<std::ptrdiff_t>(position);
  auto end = start;
  while (start >= 0 && !StopsLeft(row[size_t(start)])) --start;
  while (end < size && !StopsRight(row[size_t(end)])) ++end;
  // Both indexes now rest on the stopping cells, or on -1 and size at the row's ends. Pointing
  // into "<bob@host>" keeps 0 to 9, length 10; "(bob)" shrinks to "bob".
  const bool angled = start >= 0 && row[size_t(start)] == U'<' && end < size && row[size_t(end)] == U'>';
  if (!angled) {
    ++start;
    --end;
  }
  if (end >= 0 && end < size && row[size_t(end)] == U'.') --end;
  if (end < start) return std::nullopt;
  return CellSpan{size_t(start), size_t(end - start + 1)};
}

}  // namespace framework
