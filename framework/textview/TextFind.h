#pragma once
// Searching the stored lines of a text view, from the last match on, up or down.

#include "framework/textview/TextLines.h"

#include <optional>
#include <string>

namespace framework {

struct FindOptions {
  std::string text;  // UTF-8
  bool down = true;
  bool matchCase = false;
  bool wholeWord = false;
};

struct FindMatch {
  int64_t line = -1;
  int64_t offset = -1;
  int64_t length = 0;
  bool operator==(const FindMatch&) const = default;
};

// The next match after `last` (line -1: none yet, start at the first line going down or
// the last going up), or nothing when the search runs off the text.
std::optional<FindMatch> FindNextMatch(const CTextLines& lines, const FindOptions& options,
                                       const FindMatch& last);

std::u32string Utf8ToCells(std::string_view text);

}  // namespace framework
