/*
 * Holds the menus, key bindings, tool bar lists and button pictures as constant data and answers
 * lookups in them. The menu trees are put together by small builder functions when an accessor is
 * first called and are then kept; the other tables are compile-time arrays, handed out as spans or
 * searched by id. Command ids are the sole link between the tables, so a new button needs its id
 * in both the button list and the picture table. A key shown in a menu is just text after a tab:
 * the binding comes from the accelerator table, and the two have to be changed together.
 */
#include "ftp/app/commands/MenuLayout.h"

#include "ftp/app/commands/CommandIds.h"

#include <array>

namespace ftpcmd {

namespace {

MenuEntry Item(std::string_view text, int id) { return MenuEntry{text, id, {}}; }
// A popup is told from a command by its id of 0 and from a separator by its text, so the title
// must not be empty, even for a context menu such as "Files" or "LView".
MenuEntry Popup(std::string_view text, std::vector<MenuEntry> items) {
  return MenuEntry{text, 0, std::move(items)};
}
MenuEntry Separator() { return MenuEntry{}; }

// Returns a new vector on each call, because the View menu and the list-space popup each move the
// entries into a tree of their own.
std::vector<MenuEntry> ViewModeItems() {
  return {Item("Lar&ge Icons", kViewLargeIcons), Item("S&mall Icons", kViewSmallIcons),
          Item("&List", kViewList), Item("&Details", kViewDetails)};
}

MenuEntry SortPopup() {
  return Popup("&Sort", {Item("by &Name", kSortByName), Item("by &Type", kSortByType),
                         Item("by Si&ze", kSortBySize), Item("by &Date", kSortByDate),
                         Separator(), Item("&Auto Arrange", kViewAutoArrange)});
}

std::vector<MenuEntry> BuildMainMenu() {
  // The View items are gathered in a vector first, so that the shared view modes can be spliced in
  // between the fixed items.
  std::vector<MenuEntry> view = {Item("&Toolbars", kViewToolbars),
                                 Item("Status &Bar", kViewStatusBar),
                                 Popup("Move Window S&plit",
                                       {Item("Move &Vertical", kViewMoveVertical),
                                        Item("Move &Horizontal", kViewMoveHorizontal)}),
                                 Separator()};
  // The temporary vector lives until the loop ends and is not read again, so its entries can be
  // moved out.
  for (MenuEntry& mode : ViewModeItems()) view.push_back(std::move(mode));
  view.push_back(Separator());
  view.push_back(SortPopup());
  view.push_back(Separator());
  view.push_back(Item("Pre&vious Page", kPreviousPage));
  view.push_back(Item("&Next Page", kNextPage));
  view.push_back(Separator());
  view.push_back(Item("Re&fresh\tF5", kViewRefresh));

  // A braced list copies its entries into the vector, children included. That cost is paid once,
  // since MainMenu keeps the result.
  return {
      Popup("&FTP Site",
            {Item("&New...\tCtrl+N", kFileNew), Item("&Open...\tCtrl+O", kFileOpen),
             Item("&Close", kFileClose), Separator(), Item("&Save\tCtrl+S", kFileSave),
             Item("Save &As...", kFileSaveAs), Separator(),
             Item("P&roperties\tAlt+Enter", kFileSiteProperties), Separator(),
             Item("Print &Log...\tCtrl+P", kFilePrint), Item("Print Pre&view", kFilePrintPreview),
             Separator(),
             Item("&Import Sites...", kFileImportSites), Item("Ex&port Sites...", kFileExportSites),
             Separator(), Item("Sen&d...", kFileSend), Separator(), Item("Recent File", kFileMruFirst),
             Separator(), Item("E&xit", kAppExit)}),
      Popup("&Edit",
            {Item("&Copy\tCtrl+C", kEditCopy), Item("&Paste\tCtrl+V", kEditPaste),
             Item("&Delete\tDel", kEditDelete), Separator(),
             Item("Select &All\tCtrl+A", kEditSelectAll),
             Item("&Invert Selection", kEditInvertSelection), Separator(),
             Item("&Find...\tCtrl+F", kEditFind), Item("Find &Next\tF3", kEditFindNext)}),
      Popup("&View", std::move(view)),
      Popup("&Tools", {Item("&Ping Site...", kToolsPingSite),
                       Item("Open &Download Folder", kToolsOpenDownloadFolder)}),
      Popup("&Item",
            {Item("R&etrieve File", kItemRetrieveFile), Item("&Send File...", kItemSendFile),
             Separator(), Item("Change &Folder...", kItemChangeFolder),
             Item("Create &New Folder...", kItemCreateFolder), Separator(),
             Item("P&roperties", kItemProperties)}),
      Popup("&Setup", {Item("&Options...", kSetupOptions), Item("&Upgrade...", kSetupUpgrade)}),
      Popup("&Help",
            {Item("Orbelink FTP &Help Topics", kHelpTopics),
             Item("&Orbelink Help Topics", kSuiteHelpTopics), Separator(),
             Item("&Use FTP Connect Wizard", kUseConnectWizard),
             Item("&Tip of the Day", kTipOfTheDay), Separator(),
             Item("&About Orbelink FTP", kAppAbout)}),
  };
}

MenuEntry BuildFilesPopup() {
  // The Retrieve as item's text follows the transfer type; this one is replaced before the
  // menu shows.
  return Popup("Files", {Item("R&etrieve File", kItemRetrieveFile),
                         Item("Retrieve &as Binary", kItemRetrieveAs),
                         Item("&View Text File", kItemViewTextFile), Separator(),
                         Item("&Copy", kEditCopy), Item("&Paste", kEditPaste),
                         Item("&Delete", kEditDelete), Separator(),
                         Item("P&roperties", kItemProperties)});
}

// Each command offered here also stands in the main menu, which is why MenuTextOf does not search
// this popup. A command added here alone would get no text from it.
MenuEntry BuildListSpacePopup() {
  std::vector<MenuEntry> items = ViewModeItems();
  items.push_back(Separator());
  items.push_back(SortPopup());
  items.push_back(Separator());
  items.push_back(Item("&Paste", kEditPaste));
  items.push_back(Separator());
  items.push_back(Item("Create &New Folder...", kItemCreateFolder));
  items.push_back(Separator());
  items.push_back(Item("Re&fresh", kViewRefresh));
  return Popup("LView", std::move(items));
}

// Several keys may name one command: Ctrl+C and Ctrl+Ins both copy. On the comma and full-stop
// keys, Shift reverses the direction. Alt+Return is the key the menu shows as Alt+Enter: Qt calls
// the main key Return and keeps Enter for the one on the keypad. Some rows, such as Esc for kStop,
// belong to commands that have no menu item.
constexpr auto kAccelerators = std::to_array<Accelerator>({
    {"Ctrl+,", kNextPage},
    {"Ctrl+Shift+,", kPreviousPage},
    {"Ctrl+.", kPreviousPage},
    {"Ctrl+Shift+.", kNextPage},
    {"Ctrl+A", kEditSelectAll},
    {"Ctrl+C", kEditCopy},
    {"Ctrl+F", kEditFind},
    {"Ctrl+N", kFileNew},
    {"Ctrl+O", kFileOpen},
    {"Ctrl+P", kFilePrint},
    {"Ctrl+S", kFileSave},
    {"Ctrl+Alt+S", kItemSystemCommand},
    {"Ctrl+V", kEditPaste},
    {"Backspace", kItemUpOneLevel},
    {"Esc", kStop},
    {"F1", kHelpTopics},
    {"Shift+F1", kContextHelp},
    {"F3", kEditFindNext},
    {"F5", kViewRefresh},
    {"F6", kNextPane},
    {"Shift+F6", kPreviousPane},
    {"Ctrl+Ins", kEditCopy},
    {"Shift+Ins", kEditPaste},
    {"Alt+Return", kFileSiteProperties},
});

// A command's position here is its place among the images, so an insertion in the middle would
// shift those behind it. Separators have no image and do not belong in this list.
constexpr auto kToolbarButtons = std::to_array<int>({
    kFileNew, kFileOpen, kFileSave, kEditCopy, kEditPaste, kEditDelete, kEditFind,
    kEditFindNext, kItemProperties, kViewLargeIcons, kViewSmallIcons, kViewList,
    kViewDetails, kPreviousPage, kNextPage, kItemUpOneLevel, kFileSend, kEditSelectAll,
    kStop, kToolsOpenDownloadFolder, kItemRetrieveFile, kViewRefresh, kContextHelp,
});

// The commands are a subset of kToolbarButtons, so each has a picture. kEditDelete, for example,
// is available as a button but is not on the default bar.
constexpr auto kDefaultToolbar = std::to_array<int>({
    kFileNew, kFileOpen, kFileSave, kSeparator, kEditCopy, kEditPaste, kSeparator,
    kEditFind, kSeparator, kItemProperties, kSeparator, kViewLargeIcons, kViewSmallIcons,
    kViewList, kViewDetails, kSeparator, kItemRetrieveFile, kToolsOpenDownloadFolder,
    kSeparator, kItemUpOneLevel, kSeparator, kViewRefresh, kSeparator, kStop, kSeparator,
    kContextHelp,
});

struct CommandImage {
  int id;
  ButtonImage image;
};

// The rows follow the order of kToolbarButtons, but the lookup goes by id. An empty theme name, as
// for kEditFindNext, leaves the suite's own image as the one picture.
constexpr auto kButtonImages = std::to_array<CommandImage>({
    {kFileNew, {"document-new", "toolbar/new"}},
    {kFileOpen, {"document-open", "toolbar/open"}},
    {kFileSave, {"document-save", "toolbar/save"}},
    {kEditCopy, {"edit-copy", "toolbar/copy"}},
    {kEditPaste, {"edit-paste", "toolbar/paste"}},
    {kEditDelete, {"edit-delete", "toolbar/delete"}},
    {kEditFind, {"edit-find", "toolbar/find"}},
    {kEditFindNext, {"", "toolbar/find-next"}},
    {kItemProperties, {"document-properties", "toolbar/properties"}},
    {kViewLargeIcons, {"view-list-icons", "toolbar/large-icons"}},
    {kViewSmallIcons, {"", "toolbar/small-icons"}},
    {kViewList, {"view-list-text", "toolbar/list"}},
    {kViewDetails, {"view-list-details", "toolbar/details"}},
    {kPreviousPage, {"go-previous", "toolbar/previous-page"}},
    {kNextPage, {"go-next", "toolbar/next-page"}},
    {kItemUpOneLevel, {"go-up", "toolbar/up-one-level"}},
    {kFileSend, {"mail-send", "toolbar/send"}},
    {kEditSelectAll, {"edit-select-all", "toolbar/select-all"}},
    {kStop, {"process-stop", "toolbar/stop"}},
    {kToolsOpenDownloadFolder, {"folder-download", "toolbar/download-folder"}},
    {kItemRetrieveFile, {"", "toolbar/retrieve-file"}},
    {kViewRefresh, {"view-refresh", "toolbar/refresh"}},
    {kContextHelp, {"", "toolbar/context-help"}},
});

// Searches depth first and returns the first entry that carries the id, so an item inside an
// earlier popup wins over a later one.
std::string_view FindText(const std::vector<MenuEntry>& entries, int id, bool withKeys) {
  for (const MenuEntry& entry : entries) {
    // Popups and separators carry id 0, and the second test keeps a search for 0 from matching
    // them. "&Copy\tCtrl+C" is cut to "&Copy", the ampersand staying in; a text without a tab is
    // returned whole.
    if (entry.id == id && id != 0) return withKeys ? entry.text : entry.text.substr(0, entry.text.find('\t'));
    std::string_view inner = FindText(entry.items, id, withKeys);
    // An empty text stands for "not found", which works as long as no command item has an empty
    // text.
    if (!inner.empty()) return inner;
  }
  return {};
}

}  // namespace

// The tree is built on the first call, and C++ runs such an initialization once even when several
// threads arrive together. Callers share the one tree, so changes for display belong in the
// objects built from it.
const std::vector<MenuEntry>& MainMenu() {
  static const std::vector<MenuEntry> menu = BuildMainMenu();
  return menu;
}

const MenuEntry& FilesPopup() {
  static const MenuEntry popup = BuildFilesPopup();
  return popup;
}

const MenuEntry& ListSpacePopup() {
  static const MenuEntry popup = BuildListSpacePopup();
  return popup;
}

std::span<const Accelerator> Accelerators() { return kAccelerators; }
std::span<const int> ToolbarButtonCommands() { return kToolbarButtons; }
std::span<const int> DefaultToolbarCommands() { return kDefaultToolbar; }

ButtonImage ButtonImageOf(int id) {
  for (const CommandImage& entry : kButtonImages) {
    if (entry.id == id) return entry.image;
  }
  // Reached by separators and by commands without a button.
  return {};
}

// The main menu goes first, so its text wins for a command in both, such as kEditCopy; the Files
// popup adds kItemRetrieveAs and kItemViewTextFile. For kItemRetrieveAs the answer stays "Retrieve
// &as Binary", whatever the shown menu says. kStop stands in neither and gives an empty text.
std::string_view MenuTextOf(int id, bool withKeys) {
  std::string_view text = FindText(MainMenu(), id, withKeys);
  if (text.empty()) text = FindText(FilesPopup().items, id, withKeys);
  return text;
}

}  // namespace ftpcmd
