#pragma once
// A compiled-in table of texts by number. Texts with inserts mark them %1, %2, ... and are
// filled with FormatResText; none of them is a printf format.

#include <span>
#include <string_view>

struct ResTextEntry {
  int number;
  std::string_view text;
};

using ResTextTable = std::span<const ResTextEntry>;
