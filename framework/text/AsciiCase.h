#pragma once
// Case of the ASCII letters alone, for names and keywords that come from servers and
// files: they compare the same whatever the user's locale, and other bytes stay as they are.
// Header only, so that the plain C++ rooms need no library for it.

#include <cstddef>
#include <string_view>

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `text` begins with `lowerPrefix` in any case; the prefix is given in lower case.
inline bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (AsciiLower(text[i]) != lowerPrefix[i]) return false;
  }
  return true;
}
