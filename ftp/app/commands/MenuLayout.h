#pragma once
// The ftp program's menus, accelerators and tool bar button lists as plain data; the
// window layer builds its QMenu and QAction objects from them.

#include <span>
#include <string_view>
#include <vector>

namespace ftpcmd {

// A menu item (text and id), a popup (text and items, id 0) or a separator (neither).
struct MenuEntry {
  std::string_view text;
  int id = 0;
  std::vector<MenuEntry> items;

  bool IsSeparator() const { return text.empty() && id == 0; }
  bool IsPopup() const { return id == 0 && !text.empty(); }
};

// The menu bar (menu 128): one popup per entry. The "Recent File" item stands for the
// recent files and is replaced by them when the menu is shown.
const std::vector<MenuEntry>& MainMenu();

// The file list's popups of menu 143: over an item, and over empty space.
const MenuEntry& FilesPopup();
const MenuEntry& ListSpacePopup();

// An accelerator: the key in Qt's portable key-sequence text, and its command.
struct Accelerator {
  std::string_view keys;
  int id;
};
std::span<const Accelerator> Accelerators();

// The commands of the tool bar images, in image order (bitmap 128).
std::span<const int> ToolbarButtonCommands();
// The default "Main" tool bar; 0 is a separator.
std::span<const int> DefaultToolbarCommands();

// The picture of a command's button: the desktop theme's standard icon name (empty when
// the theme has none for it) and the suite's own image ("toolbar/refresh").
struct ButtonImage {
  std::string_view themeName;
  std::string_view imageName;
};
// Empty names for a command without a picture.
ButtonImage ButtonImageOf(int id);

// The menu text of `id` as it stands in the menus, with the accelerator after a tab when
// `withKeys`; empty for an id that has no menu item.
std::string_view MenuTextOf(int id, bool withKeys = false);

}  // namespace ftpcmd
