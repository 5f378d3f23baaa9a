#pragma once
// What the properties of remote items show and change: the General page's texts for one or
// several items, and the UNIX permissions of a listing line as nine switches and as the
// octal digits of SITE CHMOD.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One selected item as the file list shows it.
struct SelectedItem {
  std::string name;
  bool folder = false;
  std::string sizeText;   // the Size column
  std::string typeText;   // the Type column
  std::string modified;   // the Information column
  std::string listingLine;  // the raw line the server listed, when the parser kept it
  std::int64_t bytes = -1;  // a file's exact size as listed; -1 for folders and unknown sizes
};

// "1 byte", "1,025 bytes": a size as the exact count, in the user's number format.
std::string ExactSizeText(std::int64_t bytes);

struct GeneralPageTexts {
  std::string name;
  std::string type;
  std::string location;
  std::string size;
  std::string modified;
};

// The texts of the General page for `items` in the folder `location`. `sizeSum` adds the
// numbers of the size texts for the total of several items.
GeneralPageTexts DescribeSelection(const std::vector<SelectedItem>& items,
                                   const std::string& location);

// Read, write and execute for user, group and others, in that order.
using PermissionBits = std::array<bool, 9>;

// The nine characters after the type character of a UNIX listing line, or the "unix.mode"
// fact of a machine listing (MLSD) line; none when the line holds neither.
std::optional<PermissionBits> PermissionsOfLine(const std::string& listingLine);

// "rwxr-x---" for the switches.
std::string PermissionText(const PermissionBits& bits);
// "750" for the switches.
std::string OctalDigits(const PermissionBits& bits);
// The line with its nine permission characters (or its "unix.mode" fact) replaced, so that
// the item shows its new permissions before the folder is listed again.
std::string WithPermissions(const std::string& listingLine, const PermissionBits& bits);
