/*
 * Reduces a name to one path component: cuts at the last separator, drops control characters, then
 * rejects a remainder that cannot name a file.
 */
#include "framework/text/SafeLocalName.h"

std::optional<std::string> SafeLocalName(std::string_view outsideName) {
  const size_t cut = outsideName.find_last_of("/\\");
  const std::string_view last =
      cut == std::string_view::npos ? outsideName : outsideName.substr(cut + 1);
  std::string name;
  for (size_t i = 0; i < last.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(last[i]);
    if (c < 0x20 || c == 0x7F) continue;
    if (c == 0xC2 && i + 1 < last.size() && static_cast<unsigned char>(last[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(last[i + 1]) <= 0x9F) {
      ++i;  // a C1 control in UTF-8
      continue;
    }
    name += last[i];
  }
  // Checked after the filter, because dropping the control byte between two dots leaves "..".
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}
