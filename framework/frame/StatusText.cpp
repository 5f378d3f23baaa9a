/*
 * Picks one part of a status text by stepping from slash to slash.
 */
#include "framework/frame/StatusText.h"

std::string SelectAlternative(std::string_view text, int index) {
  size_t slash = text.find('/');
  if (slash == std::string_view::npos || slash == 0) return std::string(text);
  size_t start = 0;
  for (int part = 0; part < index; ++part) {
    size_t next = text.find('/', start);
    if (next == std::string_view::npos) break;  // past the last part: keep the last
    start = next + 1;
  }
  size_t end = text.find('/', start);
  // For "a/b/c" and index 1, start is 2 and end is 3, giving "b".
  return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}
