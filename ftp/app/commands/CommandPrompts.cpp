/*
 * Looks up the help text of a command id in one fixed table and cuts it into a status-bar half and
 * a tool-tip half. CommandPrompt does the search; StatusPrompt and ToolTipText both start from its
 * result and split it at the first newline, so one row supplies both. An id without a row yields
 * an empty text, which both halves pass on as empty. The returned views point into string
 * literals, so callers may keep them without holding a copy.
 */
#include "ftp/app/commands/CommandPrompts.h"

#include "ftp/app/commands/CommandIds.h"

#include <algorithm>
#include <array>

namespace ftpcmd {

namespace {

struct Prompt {
  int id;
  std::string_view text;
};

// The search takes the first row with a matching id, so a second row for the same id would never
// be seen; row order has no other meaning. A text without a newline, such as the one for
// kViewMoveVertical, gives a prompt but no tip.
constexpr auto kPrompts = std::to_array<Prompt>({
    {kIdlePromptId, "For Help, press F1"},
    {kFileNew, "Open a new FTP site\nNew Site"},
    {kFileOpen, "Open a saved FTP site\nOpen Site"},
    {kFileClose, "Close the FTP site\nClose"},
    {kFileSave, "Save the FTP site\nSave"},
    {kFileSaveAs, "Save the FTP site under a new name\nSave As"},
    {kFileImportSites, "Bring the sites of another FTP client into the site book\nImport Sites"},
    {kFileExportSites, "Write the sites of the site book for another FTP client\nExport Sites"},
    {kFileSend, "Send the FTP site in a mail message\nSend"},
    {kFilePrint, "Print the session log\nPrint Log"},
    {kFilePrintPreview, "Show the session log's pages as they will print\nPrint Preview"},
    {kFileSiteProperties, "View/Change the properties of this FTP site\nSite Properties"},
    {kAppExit, "Quit the application\nExit"},
    {kItemUpOneLevel, "Change up one file level\nUp One Level"},
    {kItemSystemCommand, "Send a system command to the host.\nSystem Command"},
    {kItemProperties, "View/Change the properties of the selected files or folders\nProperties"},
    {kViewRefresh, "Refresh current host directory\nRefresh"},
    {kItemRetrieveFile, "Retrieve files from the host system\nRetrieve Files"},
    {kItemChangeFolder, "Set the current directory on the host system\nChange Folder"},
    {kItemCreateFolder, "Create a new folder on the host system\nNew Folder"},
    {kItemSendFile, "Send files to the host system\nSend Files"},
    {kEditDelete, "Delete the selection\nDelete"},
    {kEditCopy, "Copy the selection and put it on the Clipboard\nCopy"},
    {kEditPaste, "Insert Clipboard contents\nPaste"},
    {kEditSelectAll, "Select all items in the window\nSelect All"},
    {kEditInvertSelection, "Reverse which items are selected and which are not\nInvert Selection"},
    {kEditFind, "Find files in the list\nFind"},
    {kEditFindNext, "Find the next file that matches\nFind Next"},
    {kStop, "Stop the current action\nStop"},
    {kViewToolbars, "Show or hide the toolbars\nToolbars"},
    {kViewStatusBar, "Show or hide the status bar\nStatus Bar"},
    {kViewMoveVertical, "Reposition the vertical splitter bar"},
    {kViewMoveHorizontal, "Reposition the horizontal splitter bar"},
    {kNextPane, "Switch to the next window pane\nNext Pane"},
    {kPreviousPane, "Switch back to the previous window pane\nPrevious Pane"},
    {kViewLargeIcons, "Display items by using large icons\nLarge Icons"},
    {kViewSmallIcons, "Display items by using small icons\nSmall Icons"},
    {kViewList, "Display items in a list\nList"},
    {kViewDetails, "Display information about each item in the window\nDetails"},
    {kSortByName, "Sort items alphabetically by name\nSort by Name"},
    {kSortByType, "Sort items by type\nSort by Type"},
    {kSortBySize, "Sort items by size, from smallest to largest\nSort by Size"},
    {kSortByDate, "Sort items by date\nSort by Date"},
    {kViewAutoArrange, "Arrange the icons automatically\nAuto Arrange"},
    {kPreviousPage, "Go back to the previous page\nBack"},
    {kNextPage, "Go on to the next page\nNext"},
    {kToolsPingSite, "Check whether a host answers\nPing Site"},
    {kToolsOpenDownloadFolder, "Open the folder that receives downloads\nDownload Folder"},
    {kSetupOptions, "Change the program's options\nOptions"},
    {kSetupUpgrade, "Look for a newer version of the program\nUpgrade"},
    {kHelpTopics, "List the help topics\nHelp Topics"},
    {kSuiteHelpTopics, "List the help topics of the suite\nSuite Help Topics"},
    {kContextHelp, "Display help for clicked buttons, menus and windows\nHelp"},
    {kUseConnectWizard, "Use the FTP Connect Wizard for new sites\nConnect Wizard"},
    {kTipOfTheDay, "Show a tip about the program\nTip of the Day"},
    {kAppAbout, "Display program information, version number and copyright\nAbout"},
});

}  // namespace

// The recent-file ids are answered before the table is searched: with kFileMruFirst at 57616 and
// four files, 57616 to 57619 share one text, which has no newline and therefore no tip.
std::string_view CommandPrompt(int id) {
  if (IsRecentFileCommand(id)) return "Open this FTP site";
  auto found = std::find_if(kPrompts.begin(), kPrompts.end(),
                            [id](const Prompt& prompt) { return prompt.id == id; });
  // A default view is empty, so a caller tests empty() to learn that a command has no text.
  return found == kPrompts.end() ? std::string_view{} : found->text;
}

std::string_view StatusPrompt(int id) {
  std::string_view text = CommandPrompt(id);
  // Without a newline find returns npos, and substr(0, npos) keeps the whole text. Where the text
  // was cut, the view is not null-terminated: the newline and the tip follow it in memory.
  return text.substr(0, text.find('\n'));
}

std::string_view ToolTipText(int id) {
  std::string_view text = CommandPrompt(id);
  size_t newline = text.find('\n');
  // The missing newline needs its own case, because npos + 1 wraps to 0 and substr(0) would show
  // the whole prompt as a tip. For kFileNew the result is "New Site".
  return newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
}

}  // namespace ftpcmd
