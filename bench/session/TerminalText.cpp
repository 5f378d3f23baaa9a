/*
 * Makes text harmless to print by setting its closing line end aside, writing control bytes in hex
 * in one pass and putting the line end back.
 */
#include "bench/session/TerminalText.h"

namespace {

// One hex digit per half byte: 0x1B becomes \x1B.
void AppendEscaped(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

}  // namespace

std::string EscapeForTerminal(std::string_view text) {
  std::string_view lineEnd;
  if (text.ends_with("\r\n")) {
    lineEnd = text.substr(text.size() - 2);
  } else if (text.ends_with('\n')) {
    lineEnd = text.substr(text.size() - 1);
  }
  text.remove_suffix(lineEnd.size());
  std::string out;
  out.reserve(text.size() + lineEnd.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // C1 controls take two bytes in UTF-8, C2 80 to C2 9F. Both are escaped together; C2 A0 and
    // above are printable and pass unchanged.
    const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1) {
      AppendEscaped(out, byte);
      AppendEscaped(out, static_cast<unsigned char>(text[++i]));
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendEscaped(out, byte);
    } else {
      out += text[i];
    }
  }
  out += lineEnd;
  return out;
}
