#pragma once
// Status texts with alternatives: "Connecting/Connected" holds one text per state of the
// document, chosen by the document's state index.

#include <string>
#include <string_view>

// The `index`-th slash-separated part of `text` (from 0; past the last part, the last
// one). A text without a slash, or whose first slash is its first character, is whole.
std::string SelectAlternative(std::string_view text, int index);
