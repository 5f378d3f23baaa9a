#include "ftp/app/itemcommands/ItemProperties.h"

#include "ftp/app/itemcommands/ItemTexts.h"

#include "framework/text/LocaleFormat.h"
#include "framework/text/ResText.h"

#include <cctype>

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

}  // namespace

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
  if (listingLine.size() < 10) return listingLine;
  std::string line = listingLine;
  line.replace(1, 9, PermissionText(bits));
  return line;
}
