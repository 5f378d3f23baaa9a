#pragma once
// Percent-encoding of the parts of an ftp address.

#include <string>
#include <string_view>

namespace ftp {

// Copies letters, digits and "$-_.+!*'()," and writes every other byte as %XX (upper-case).
std::string PercentEncode(std::string_view text);

// Turns %XX into its byte and "%%" into "%"; an invalid escape is dropped, and a "%" with
// fewer than two characters after it ends the text.
std::string PercentDecode(std::string_view text);

}  // namespace ftp
