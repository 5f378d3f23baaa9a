#pragma once
// Cuts the candidate address around one character of a line of text: the word between
// spaces, commas, quotation marks and brackets, keeping angle brackets that enclose it and
// dropping a sentence's closing full stop.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

struct AddressSpan {
  size_t start = 0;
  size_t length = 0;
  bool operator==(const AddressSpan&) const = default;
};

// Where the candidate lies, for callers that need its place as well as its text: a line
// of bytes, or of display cells. Nothing when `position` is outside the line or on a
// space, a comma or a quotation mark.
template <typename Char>
std::optional<AddressSpan> FindAddressSpan(std::basic_string_view<Char> line, size_t position);

// Empty when `position` is outside the line or on a space, a comma or a quotation mark.
std::string ExtractAddress(std::string_view line, long position);

}  // namespace framework
