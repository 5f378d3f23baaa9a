/*
 * Widens from one character to both sides until a stop character or the line's edge, then trims
 * the result.
 */
#include "framework/patterns/ExtractAddress.h"

namespace framework {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '"'; }
bool StopsLeft(char c) { return IsSeparator(c) || c == '<' || c == '(' || c == '['; }
bool StopsRight(char c) { return IsSeparator(c) || c == '>' || c == ')' || c == ']'; }

}  // namespace

std::string ExtractAddress(std::string_view line, long position) {
  const long length = static_cast<long>(line.size());
  if (position < 0 || position >= length || IsSeparator(line[position])) return {};
  auto at = [&](long i) { return line[static_cast<std::size_t>(i)]; };

  long start = position;
  while (start >= 0 && !StopsLeft(at(start))) --start;
  long end = position;
  while (end < length && !StopsRight(at(end))) ++end;

  const bool inAngleBrackets = start >= 0 && at(start) == '<' && end < length && at(end) == '>';
  // The scans end on the stop characters themselves, so both ends step inwards unless the brackets
  // are to be kept.
  if (!inAngleBrackets) {
    ++start;
    --end;
  }
  // The end can be -1 here, when position 0 holds a closing bracket.
  if (end >= 0 && end < length && at(end) == '.') --end;
  // A lone "." or an empty "()" ends up here.
  if (end < start) return {};
  return std::string(line.substr(static_cast<std::size_t>(start),
                                 static_cast<std::size_t>(end - start + 1)));
}

}  // namespace framework
