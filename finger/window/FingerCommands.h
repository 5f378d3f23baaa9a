#pragma once
// The finger program's command ids, menus, accelerators and tool bar lists as plain data;
// the main window builds its QMenu and QAction objects from them.

#include <span>
#include <string_view>
#include <vector>

namespace finger::cmd {

enum : int {
  kSeparator = 0,
  kStop = 907,
  kOptions = 911,
  kRefresh = 912,
  kIdleText = 57345,
  kNew = 57600,
  kOpen = 57601,
  kClose = 57602,
  kSave = 57603,
  kSaveAs = 57604,
  kPrint = 57607,
  kPrintPreview = 57608,
  kSend = 57611,
  kRecentFileFirst = 57616,
  kCopy = 57634,
  kFind = 57636,
  kFindNext = 57640,
  kSelectAll = 57642,
  kAbout = 57664,
  kExit = 57665,
  kHelpTopics = 57666,
  kContextHelp = 57668,
  kTipOfTheDay = 57696,
  kInvertSelection = 57697,
  kProperties = 57698,
  kPreviousPage = 57699,
  kNextPage = 57700,
  kPingSite = 57701,
  kOpenDownloadFolder = 57702,
  kUpgrade = 57703,
  kSuiteHelpTopics = 57713,
  kUseWizard = 57714,
  kViewToolbars = 59392,
  kViewStatusBar = 59393,
};

constexpr int kRecentFiles = 4;

// A menu item (text and id), a popup (text and items, id 0) or a separator (neither).
struct MenuEntry {
  std::string_view text;
  int id = 0;
  std::vector<MenuEntry> items;
  bool IsSeparator() const { return text.empty() && id == 0; }
  bool IsPopup() const { return id == 0 && !text.empty(); }
};

// Menu 701; the "Recent File" item stands for the recent files.
const std::vector<MenuEntry>& MainMenu();

struct Accelerator {
  std::string_view keys;  // Qt's portable key-sequence text
  int id;
};
std::span<const Accelerator> Accelerators();

std::span<const int> ToolbarButtonCommands();
std::span<const int> DefaultToolbarCommands();

// Commands of the shared menus that this window cannot offer: the page commands work only
// inside another program, and the suite has no help pages.
bool RemovedHere(int id);

// The menu text (with the keys after a tab); empty for an id without a menu item.
std::string_view MenuTextOf(int id);
// "status prompt\ntool tip".
std::string_view PromptOf(int id);
// The suite's image of a command's button, empty when it has none.
std::string_view ButtonImageOf(int id);

}  // namespace finger::cmd
