/*
 * Encodes byte by byte against a list of characters that pass unchanged, and decodes by jumping
 * from one percent sign to the next.
 */
#include "ftp/app/address/PercentCoding.h"

namespace ftp {
namespace {

constexpr std::string_view kSafe =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$-_.+!*'(),";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (kSafe.find(c) != std::string_view::npos) {
      result += c;
      continue;
    }
    // Unsigned, so that a byte such as 0xE9 gives the indexes 14 and 9 (%E9); a signed char could
    // be negative and index out of range.
    const auto byte = static_cast<unsigned char>(c);
    result += '%';
    result += kHexDigits[byte >> 4];
    result += kHexDigits[byte & 0x0F];
  }
  return result;
}

std::string PercentDecode(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (;;) {
    const std::size_t percent = text.find('%');
    if (percent == std::string_view::npos) break;
    result.append(text.substr(0, percent));
    text.remove_prefix(percent + 1);
    if (!text.empty() && text[0] == '%') {
      result += '%';
      text.remove_prefix(1);
      continue;
    }
    if (text.size() < 2) return result;
    const int high = HexValue(text[0]);
    const int low = HexValue(text[1]);
    // Both characters are consumed even when the escape is invalid: "a%zzb%4" gives "ab", as zz is
    // dropped and the lone 4 ends the text.
    if (high >= 0 && low >= 0) result += static_cast<char>(high * 16 + low);
    text.remove_prefix(2);
  }
  result.append(text);
  return result;
}

}  // namespace ftp
