#pragma once
// The command ids of the ftp program: the numbers of its menu items, accelerators, tool
// bar buttons and popup-menu items. The shared commands keep the framework's standard
// numbers (57600 and up) so that both programs route them alike.

namespace ftpcmd {

enum CommandId : int {
  kSeparator = 0,  // a gap in a tool bar's button list

  // "&FTP Site"
  kFileNew = 57600,
  kFileOpen = 57601,
  kFileClose = 57602,
  kFileSave = 57603,
  kFileSaveAs = 57604,
  kFilePrintSetup = 57606,
  kFilePrint = 57607,         // the session log
  kFilePrintPreview = 57608,
  kFileUpdate = 57609,      // embedded object only
  kFileSaveCopyAs = 57610,  // embedded object only
  kFileSend = 57611,
  kFileMruFirst = 57616,  // the recent files, kFileMruFirst + 0 ... + kRecentFileCount - 1
  kFileSiteProperties = 57698,
  kFileImportSites = 57720,
  kFileExportSites = 57721,
  kAppExit = 57665,

  // "&Edit"
  kEditDelete = 57632,
  kEditCopy = 57634,
  kEditFind = 57636,
  kEditPaste = 57637,
  kEditFindNext = 57640,
  kEditSelectAll = 57642,
  kEditInvertSelection = 57697,

  // "&View"
  kViewToolbars = 59392,
  kViewStatusBar = 59393,
  kViewMoveVertical = 32795,
  kViewMoveHorizontal = 32796,
  kViewLargeIcons = 40032,
  kViewSmallIcons = 40033,
  kViewList = 40034,
  kViewDetails = 40035,
  kSortByName = 40038,
  kSortByType = 40039,
  kSortBySize = 40040,
  kSortByDate = 40041,
  kViewAutoArrange = 40042,
  kPreviousPage = 57699,
  kNextPage = 57700,
  kViewRefresh = 32775,

  // "&Tools"
  kToolsPingSite = 57701,
  kToolsOpenDownloadFolder = 57702,

  // "&Item"
  kItemUpOneLevel = 32771,
  kItemSystemCommand = 32773,
  kItemProperties = 32774,
  kItemRetrieveFile = 32784,
  kItemChangeFolder = 32787,
  kItemCreateFolder = 32788,
  kItemSendFile = 32792,
  kItemRetrieveAs = 32800,     // file list popup only
  kItemViewTextFile = 32802,   // file list popup only

  // "&Setup"
  kSetupOptions = 40069,
  kSetupUpgrade = 57703,
  kTechnicalSupport = 57704,  // no effect
  kCompatibility = 57705,     // no effect

  // "&Help"
  kHelpTopics = 57666,
  kContextHelp = 57668,  // Shift+F1
  kSuiteHelpTopics = 57713,
  kUseConnectWizard = 57714,
  kTipOfTheDay = 57696,
  kAppAbout = 57664,

  // Accelerators without a menu item
  kStop = 57712,
  kNextPane = 57680,
  kPreviousPane = 57681,
};

// The ftp program keeps four recent files on its FTP Site menu.
inline constexpr int kRecentFileCount = 4;

constexpr bool IsRecentFileCommand(int id) {
  return id >= kFileMruFirst && id < kFileMruFirst + kRecentFileCount;
}

// The sort column a Sort menu command gives: 0 Name, 1 Size, 2 Type, 3 Information (the
// Information column holds the date); -1 for any other command.
constexpr int SortColumnOf(int id) {
  switch (id) {
    case kSortByName: return 0;
    case kSortBySize: return 1;
    case kSortByType: return 2;
    case kSortByDate: return 3;
    default: return -1;
  }
}

// The list view mode a view command gives: 0 large icons, 1 small icons, 2 list, 3 details
// (the low bits of ListType); -1 for any other command.
constexpr int ViewModeOf(int id) {
  return id >= kViewLargeIcons && id <= kViewDetails ? id - kViewLargeIcons : -1;
}

}  // namespace ftpcmd
