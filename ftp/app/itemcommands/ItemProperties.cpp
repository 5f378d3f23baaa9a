#include "ftp/app/itemcommands/ItemProperties.h"

#include "ftp/app/itemcommands/ItemTexts.h"

#include "framework/text/LocaleFormat.h"
#include "framework/text/ResText.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace {

constexpr char kLetters[3] = {'r', 'w', 'x'};

// The number a size text shows, read as the digits it holds ("1,234 KB" is 1234).
uint64_t NumberShown(const std::string& sizeText) {
  uint64_t value = 0;
  for (char c : sizeText) {
    if (std::isdigit(static_cast<unsigned char>(c))) value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

// A machine listing (MLSD) line starts with its facts ("type=file;..."); a UNIX one with its
// mode letters, which hold no '='.
bool IsMachineListingLine(const std::string& line) {
  const size_t blank = line.find(' ');
  return blank != std::string::npos && line.find('=') < blank;
}

// Where the value of the "unix.mode" fact of a machine listing (MLSD) line stands, for
// "type=file;size=2;unix.mode=0644; name"; none for other lines. The facts end at the first
// blank, so a name holding "unix.mode=" is never taken for one.
std::optional<std::pair<size_t, size_t>> ModeFact(const std::string& line) {
  const size_t factsEnd = line.find(' ');
  if (factsEnd == std::string::npos) return std::nullopt;
  constexpr std::string_view kMode = "unix.mode=";
  for (size_t start = 0; start < factsEnd;) {
    size_t end = line.find(';', start);
    if (end == std::string::npos || end > factsEnd) end = factsEnd;
    const std::string_view fact(line.data() + start, end - start);
    if (fact.size() > kMode.size()) {
      bool same = true;
      for (size_t i = 0; i < kMode.size() && same; ++i) {
        same = std::tolower(static_cast<unsigned char>(fact[i])) == kMode[i];
      }
      if (same) return std::pair{start + kMode.size(), fact.size() - kMode.size()};
    }
    start = end + 1;
  }
  return std::nullopt;
}

// The last three octal digits of a mode ("0644", "2755", or "0o644" as Python writes it) as
// switches.
std::optional<PermissionBits> PermissionsOfMode(std::string_view mode) {
  if (mode.size() > 2 && mode[0] == '0' && (mode[1] == 'o' || mode[1] == 'O')) mode.remove_prefix(2);
  if (mode.size() < 3 || mode.size() > 4) return std::nullopt;
  PermissionBits bits{};
  for (size_t who = 0; who < 3; ++who) {
    const char digit = mode[mode.size() - 3 + who];
    if (digit < '0' || digit > '7') return std::nullopt;
    const int value = digit - '0';
    bits[who * 3] = (value & 4) != 0;
    bits[who * 3 + 1] = (value & 2) != 0;
    bits[who * 3 + 2] = (value & 1) != 0;
  }
  if (mode.size() == 4 && (mode[0] < '0' || mode[0] > '7')) return std::nullopt;
  return bits;
}

}  // namespace

std::string ExactSizeText(std::int64_t bytes) {
  return CLocaleFormat().Integer(static_cast<std::uint64_t>(bytes < 0 ? 0 : bytes)) + (bytes == 1 ? " byte" : " bytes");
}

GeneralPageTexts DescribeSelection(const std::vector<SelectedItem>& items,
                                   const std::string& location) {
  GeneralPageTexts texts;
  texts.location = location;
  if (items.empty()) return texts;
  if (items.size() == 1) {
    const SelectedItem& item = items.front();
    texts.name = item.name;
    texts.type = item.typeText;
    texts.size = item.sizeText.empty() ? ItemText(kUnknownSize) : item.sizeText;
    // One file: the exact count, with the rounded figure of the list beside it.
    if (!item.folder && !item.sizeText.empty() && item.bytes >= 0) {
      texts.size = ExactSizeText(item.bytes) + (item.bytes >= 1024 ? " (" + item.sizeText + ")" : std::string());
    }
    texts.modified = item.modified;
    return texts;
  }
  size_t folders = 0;
  uint64_t total = 0;
  for (const SelectedItem& item : items) {
    if (item.folder) ++folders;
    total += NumberShown(item.sizeText);
  }
  const size_t files = items.size() - folders;
  const std::string totalText = FormatInserts(ItemText(kSizeTotal), {CLocaleFormat().Integer(total)});
  if (files == 0) {
    texts.name = FormatInserts(ItemText(kFoldersCount), {std::to_string(folders)});
    texts.type = ItemText(kAllFolders);
    texts.size = totalText;
  } else if (folders == 0) {
    texts.name = FormatInserts(ItemText(kFilesCount), {std::to_string(files)});
    texts.type = ItemText(kMultipleTypes);
    texts.size = totalText;
  } else {
    texts.name = FormatInserts(ItemText(kFilesAndFolders), {std::to_string(files), std::to_string(folders)});
    texts.type = ItemText(kMultipleTypes);
  }
  return texts;
}

std::optional<PermissionBits> PermissionsOfLine(const std::string& listingLine) {
  if (IsMachineListingLine(listingLine)) {
    const auto mode = ModeFact(listingLine);
    if (!mode) return std::nullopt;
    return PermissionsOfMode(std::string_view(listingLine).substr(mode->first, mode->second));
  }
  if (listingLine.size() < 10) return std::nullopt;
  PermissionBits bits{};
  for (size_t i = 0; i < 9; ++i) {
    const char c = listingLine[i + 1];
    const char letter = kLetters[i % 3];
    // Set-id and sticky letters stand for execute together with the special bit.
    const bool executeSlot = i % 3 == 2;
    if (c == letter || (executeSlot && (c == 's' || c == 't'))) {
      bits[i] = true;
    } else if (c == '-' || (executeSlot && (c == 'S' || c == 'T'))) {
      bits[i] = false;
    } else {
      return std::nullopt;
    }
  }
  return bits;
}

std::string PermissionText(const PermissionBits& bits) {
  std::string text(9, '-');
  for (size_t i = 0; i < 9; ++i) {
    if (bits[i]) text[i] = kLetters[i % 3];
  }
  return text;
}

std::string OctalDigits(const PermissionBits& bits) {
  std::string digits;
  for (size_t who = 0; who < 3; ++who) {
    const int value = (bits[who * 3] ? 4 : 0) + (bits[who * 3 + 1] ? 2 : 0) + (bits[who * 3 + 2] ? 1 : 0);
    digits += static_cast<char>('0' + value);
  }
  return digits;
}

std::string WithPermissions(const std::string& listingLine, const PermissionBits& bits) {
  if (IsMachineListingLine(listingLine)) {
    const auto mode = ModeFact(listingLine);
    if (!mode || !PermissionsOfLine(listingLine)) return listingLine;
    // The set-id and sticky digit of a four-digit mode stays.
    std::string line = listingLine;
    line.replace(mode->first + mode->second - 3, 3, OctalDigits(bits));
    return line;
  }
  if (listingLine.size() < 10) return listingLine;
  std::string line = listingLine;
  line.replace(1, 9, PermissionText(bits));
  return line;
}
