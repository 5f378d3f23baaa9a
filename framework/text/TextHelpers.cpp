/*
 * Filters text for file names and converts it to and from percent escapes, building a new string
 * byte by byte or piece by piece. UrlUnescape reverses UrlEscape, which escapes `%` itself as %25.
 */
#include "framework/text/TextHelpers.h"

namespace {

// C1 controls, U+0080 to U+009F, are the two bytes C2 80 to C2 9F in UTF-8.
bool IsC1Control(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string SanitizeFileName(std::string_view text) {
  constexpr std::string_view kForbidden = "*?\"'#%;/\\:";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F || kForbidden.find(text[i]) != std::string_view::npos) continue;
    if (IsC1Control(text, i)) {
      // Skips the second byte of the pair too; a lone 80 to 9F left behind would be malformed
      // UTF-8.
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string UrlEscape(std::string_view text) {
  constexpr std::string_view kSafe = "$-_.+!*'(),";
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 7F as well.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (IsAsciiAlnum(ch) || kSafe.find(ch) != std::string_view::npos) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string UrlUnescape(std::string_view text) {
  std::string out;
  size_t pos = 0;
  for (size_t percent = text.find('%'); percent != std::string_view::npos;
       percent = text.find('%', pos)) {
    out.append(text.substr(pos, percent - pos));
    // For a `%` at the end, percent + 1 equals the length, which substr accepts and answers with
    // an empty view.
    const std::string_view after = text.substr(percent + 1, 2);
    if (!after.empty() && after[0] == '%') {
      out += '%';
      pos = percent + 2;
      continue;
    }
    // The text ends inside the escape, so the rest goes with it: "ab%4" gives "ab".
    if (after.size() < 2) return out;
    const int high = HexValue(after[0]);
    const int low = HexValue(after[1]);
    // %41 gives 4 * 16 + 1 = 65, an "A". For %zz nothing is added, yet all three characters are
    // passed over.
    if (high >= 0 && low >= 0) out += static_cast<char>(high * 16 + low);
    pos = percent + 3;
  }
  out.append(text.substr(pos));
  return out;
}
