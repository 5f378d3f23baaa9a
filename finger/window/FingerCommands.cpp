/*
 * Keeps the window's commands as constant tables and answers questions about them by command id.
 * The menu tree is built once, on first use; the accelerators, the tool bar lists and the prompt
 * and image table are compile-time arrays. MenuTextOf looks through the menu tree first and falls
 * back on the tool tip half of the prompt, so a command without a menu item still has a name.
 * Unknown ids give empty text instead of an error.
 */
#include "finger/window/FingerCommands.h"

#include <array>

namespace finger::cmd {
namespace {

MenuEntry Item(std::string_view text, int id) { return MenuEntry{text, id, {}}; }
// A popup has id 0, the same value as kSeparator, so an id of 0 alone does not tell the two apart;
// the text does.
MenuEntry Popup(std::string_view text, std::vector<MenuEntry> items) {
  return MenuEntry{text, 0, std::move(items)};
}
MenuEntry Separator() { return MenuEntry{}; }

// In the texts, & marks the mnemonic and a tab separates the name from the keys shown beside it.
// Those keys are only text: what a key does is decided by kAccelerators, so a change of key has to
// be made in both places.
std::vector<MenuEntry> BuildMainMenu() {
  return {
      Popup("&Finger",
            {Item("&New...\tCtrl+N", kNew), Item("&Open...\tCtrl+O", kOpen), Item("&Close", kClose),
             Separator(), Item("&Save\tCtrl+S", kSave), Item("Save &As...", kSaveAs), Separator(),
             Item("P&roperties\tAlt+Enter", kProperties), Separator(), Item("&Print...\tCtrl+P", kPrint),
             Item("Print Pre&view", kPrintPreview), Separator(), Item("Sen&d...", kSend),
             Separator(), Item("Recent File", kRecentFileFirst), Separator(), Item("E&xit", kExit)}),
      Popup("&Edit", {Item("&Copy\tCtrl+C", kCopy), Separator(), Item("Select &All\tCtrl+A", kSelectAll),
                      Item("&Invert Selection", kInvertSelection), Separator(),
                      Item("&Find...\tCtrl+F", kFind), Item("Find &Next\tF3", kFindNext)}),
      Popup("&View", {Item("&Toolbars", kViewToolbars), Item("Status &Bar", kViewStatusBar),
                      Separator(), Item("&Previous Page\tCtrl+<", kPreviousPage),
                      Item("&Next Page\tCtrl+>", kNextPage), Separator(),
                      Item("Re&fresh\tF5", kRefresh)}),
      Popup("&Tools", {Item("&Ping Site...", kPingSite),
                       Item("Open &Download Folder", kOpenDownloadFolder)}),
      Popup("&Setup", {Item("&Options...", kOptions), Item("&Upgrade...", kUpgrade)}),
      Popup("&Help", {Item("Orbelink Finger &Help Topics", kHelpTopics),
                      Item("&Orbelink Help Topics", kSuiteHelpTopics), Separator(),
                      Item("Use Finger Connect &Wizard", kUseWizard),
                      Item("&Tip of the Day", kTipOfTheDay), Separator(),
                      Item("&About Orbelink Finger", kAbout)}),
  };
}

// Keys that the menus show are set on their actions; Enter (2002) is left out because
// the output window ignores it, and so are the keys of commands this program does not
// have (Paste, Cut, Undo, next pane).
constexpr auto kAccelerators = std::to_array<Accelerator>({
    {"Ctrl+,", kPreviousPage},  {"Ctrl+Shift+,", kPreviousPage},
    {"Ctrl+.", kNextPage},      {"Ctrl+Shift+.", kNextPage},
    {"Ctrl+A", kSelectAll},     {"Ctrl+C", kCopy},
    {"Ctrl+F", kFind},          {"Ctrl+N", kNew},
    {"Ctrl+O", kOpen},          {"Ctrl+S", kSave},
    {"Esc", kStop},             {"F1", kHelpTopics},
    {"Shift+F1", kContextHelp}, {"F3", kFindNext},
    {"F5", kRefresh},           {"Ctrl+Ins", kCopy},
    {"Alt+Return", kProperties}, {"Ctrl+P", kPrint},
});

// The commands that can have a tool bar button, without separators. Each has an image in
// kCommandTexts.
constexpr auto kToolbarButtons = std::to_array<int>({
    kNew, kOpen, kSave, kCopy, kFind, kFindNext, kProperties, kSend, kSelectAll, kStop,
    kPreviousPage, kNextPage, kOpenDownloadFolder, kRefresh, kContextHelp,
});

// The starting arrangement, in order, where kSeparator marks a gap. Apart from the separators,
// each id here is also in kToolbarButtons.
constexpr auto kDefaultToolbar = std::to_array<int>({
    kNew, kOpen, kSave, kSeparator, kCopy, kSeparator, kFind, kSeparator, kProperties,
    kOpenDownloadFolder, kSeparator, kStop, kSeparator, kContextHelp,
});

// The prompt is the status bar text, a newline and the tool tip. An empty image means the command
// has no button picture.
struct CommandTexts {
  int id;
  std::string_view prompt;
  std::string_view image;
};

// The idle text has no newline and therefore no tip. Ids without a row, such as kHelpTopics or the
// recent files, get an empty prompt from PromptOf.
constexpr auto kCommandTexts = std::to_array<CommandTexts>({
    {kIdleText, "Ready", ""},
    {kNew, "Connect to a new finger site\nNew", "toolbar/new"},
    {kOpen, "Open a saved finger site\nOpen", "toolbar/open"},
    {kClose, "Close the active finger site\nClose", ""},
    {kSave, "Save the active finger site\nSave", "toolbar/save"},
    {kSaveAs, "Save the active finger site under a new name\nSave As", ""},
    {kSend, "Send the finger site by mail\nSend", "toolbar/send"},
    {kPrint, "Print the answer\nPrint", ""},
    {kPrintPreview, "Show the answer's pages as they will print\nPrint Preview", ""},
    {kCopy, "Copy the selection to the clipboard\nCopy", "toolbar/copy"},
    {kFind, "Find text in the answer\nFind", "toolbar/find"},
    {kFindNext, "Find the next occurrence\nFind Next", "toolbar/find-next"},
    {kSelectAll, "Select everything\nSelect All", "toolbar/select-all"},
    {kInvertSelection, "Select what is not selected and the other way round\nInvert Selection", ""},
    {kProperties, "View the properties of the active finger site\nProperties", "toolbar/properties"},
    {kStop, "Stop\nStop", "toolbar/stop"},
    {kRefresh, "Refresh the finger site\nRefresh", "toolbar/refresh"},
    {kPreviousPage, "Go to the previous page\nPrevious Page", "toolbar/previous-page"},
    {kNextPage, "Go to the next page\nNext Page", "toolbar/next-page"},
    {kPingSite, "Ping the finger site's host\nPing Site", ""},
    {kOpenDownloadFolder, "Open the download folder\nOpen Download Folder", "toolbar/download-folder"},
    {kOptions, "Change the options for Finger\nOptions", ""},
    {kUpgrade, "Get a new version of the suite\nUpgrade", ""},
    {kUseWizard, "Use the Finger Connect Wizard for new sites\nUse Wizard", ""},
    {kTipOfTheDay, "Show a tip\nTip of the Day", ""},
    {kAbout, "Show the program's version\nAbout", ""},
    {kExit, "Quit Finger\nExit", ""},
    {kViewToolbars, "Show or hide the tool bars\nToolbars", ""},
    {kViewStatusBar, "Show or hide the status bar\nStatus Bar", ""},
    {kContextHelp, "Show help for the item clicked next\nHelp", "toolbar/context-help"},
});

// Searches depth first, testing an entry before its own items. Id 0 never matches, because popups
// and separators both carry it and would otherwise be found first.
std::string_view FindText(const std::vector<MenuEntry>& entries, int id) {
  for (const MenuEntry& entry : entries) {
    if (entry.id == id && id != 0) return entry.text;
    std::string_view inner = FindText(entry.items, id);
    // Empty means not found in this branch, and the loop goes on with the next entry.
    if (!inner.empty()) return inner;
  }
  return {};
}

// The pointer leads into the constant table, so it stays valid for the whole run; null means the
// id has no row.
const CommandTexts* TextsOf(int id) {
  for (const CommandTexts& entry : kCommandTexts) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace

// The main window's OnUpdateCommand asks this before anything else and marks these ids as removed,
// although the menu and accelerator tables still list them.
bool RemovedHere(int id) {
  switch (id) {
    case kPreviousPage:
    case kNextPage:
      return true;
    default:
      return false;
  }
}

// The tree is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<MenuEntry>& MainMenu() {
  static const std::vector<MenuEntry> menu = BuildMainMenu();
  return menu;
}

std::span<const Accelerator> Accelerators() { return kAccelerators; }
std::span<const int> ToolbarButtonCommands() { return kToolbarButtons; }
std::span<const int> DefaultToolbarCommands() { return kDefaultToolbar; }

// Three outcomes: kSave is in the menus and gives "&Save" with its tab and keys; kStop is not, so
// its prompt "Stop\nStop" is cut after the newline at index 4 and gives "Stop"; kIdleText has
// neither an item nor a newline and gives empty text.
std::string_view MenuTextOf(int id) {
  // Context help has no menu item, so the search through the tree is skipped.
  if (id == kContextHelp) return "Help";
  const std::string_view text = FindText(MainMenu(), id);
  if (!text.empty()) return text;
  // A command of the tool bar alone (Stop) is named by its tip, so that its button and
  // its entry in the customise page read as something.
  const std::string_view prompt = PromptOf(id);
  const size_t newline = prompt.find('\n');
  return newline == std::string_view::npos ? std::string_view() : prompt.substr(newline + 1);
}

std::string_view PromptOf(int id) {
  const CommandTexts* texts = TextsOf(id);
  return texts ? texts->prompt : std::string_view();
}

std::string_view ButtonImageOf(int id) {
  const CommandTexts* texts = TextsOf(id);
  return texts ? texts->image : std::string_view();
}

}  // namespace finger::cmd
