#pragma once
// Cuts the candidate address around one character of a line of text: the word between
// spaces, commas, quotation marks and brackets, keeping angle brackets that enclose it and
// dropping a sentence's closing full stop.

#include <string>
#include <string_view>

namespace framework {

// Empty when `position` is outside the line or on a space, a comma or a quotation mark.
std::string ExtractAddress(std::string_view line, long position);

}  // namespace framework
