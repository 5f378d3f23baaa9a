#include "framework/patterns/ExtractAddress.h"

namespace framework {
namespace {

template <typename Char>
bool IsSeparator(Char c) {
  return c == Char(' ') || c == Char(',') || c == Char('"');
}
template <typename Char>
bool StopsLeft(Char c) {
  return IsSeparator(c) || c == Char('<') || c == Char('(') || c == Char('[');
}
template <typename Char>
bool StopsRight(Char c) {
  return IsSeparator(c) || c == Char('>') || c == Char(')') || c == Char(']');
}

}  // namespace

template <typename Char>
std::optional<AddressSpan> FindAddressSpan(std::basic_string_view<Char> line, size_t position) {
  if (position >= line.size() || IsSeparator(line[position])) return std::nullopt;
  const auto length = static_cast<long>(line.size());
  auto at = [&](long i) { return line[static_cast<std::size_t>(i)]; };

  long start = static_cast<long>(position);
  while (start >= 0 && !StopsLeft(at(start))) --start;
  long end = static_cast<long>(position);
  while (end < length && !StopsRight(at(end))) ++end;

  const bool inAngleBrackets = start >= 0 && at(start) == Char('<') && end < length &&
                               at(end) == Char('>');
  if (!inAngleBrackets) {
    ++start;
    --end;
  }
  if (end >= 0 && end < length && at(end) == Char('.')) --end;
  if (end < start) return std::nullopt;
  return AddressSpan{static_cast<size_t>(start), static_cast<size_t>(end - start + 1)};
}

template std::optional<AddressSpan> FindAddressSpan(std::string_view, size_t);
template std::optional<AddressSpan> FindAddressSpan(std::u32string_view, size_t);

std::string ExtractAddress(std::string_view line, long position) {
  if (position < 0) return {};
  const std::optional<AddressSpan> span = FindAddressSpan(line, static_cast<size_t>(position));
  if (!span) return {};
  return std::string(line.substr(span->start, span->length));
}

}  // namespace framework
