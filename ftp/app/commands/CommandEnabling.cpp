/*
 * Answers, for a command id, whether its item is enabled, checked, renamed or removed, from one
 * snapshot of the program's state. OnUpdateCommand takes a new snapshot for each request and
 * passes it to EnableCommand, which tests the id groups first and then the single ids in a switch.
 * An id that matches neither gives nothing, and OnUpdateCommand then returns false with the
 * caller's ui untouched.
 */
#include "ftp/app/commands/CommandEnabling.h"

#include "ftp/app/commands/CommandIds.h"

namespace ftpcmd {

namespace {

CommandUi Enabled(bool enabled, bool checked = false) {
  CommandUi ui;
  ui.enabled = enabled;
  ui.checked = checked;
  return ui;
}

CommandUi Removed() {
  CommandUi ui;
  ui.removed = true;
  return ui;
}

bool ListHasSelection(const FtpCommandState& s) {
  return s.selectedFiles + s.selectedFolders > 0;
}

}  // namespace

std::optional<CommandUi> EnableCommand(int id, const FtpCommandState& s) {
  // Work on the shown folder needs both flags: a requested listing is not enough while the tree
  // shows another folder than the engine's.
  const bool readyHere = s.ready && s.current;
  const bool connectedSite = s.siteOpen && s.connected;

  if (IsRecentFileCommand(id)) return Enabled(true);
  // Mode 0 is a real mode, so the test is >= 0; only the mode in use gets the mark.
  if (int mode = ViewModeOf(id); mode >= 0) {
    // Without a site the list is empty, so no mode is marked.
    return Enabled(true, s.siteOpen && s.viewMode == mode);
  }
  if (SortColumnOf(id) >= 0) return Enabled(true);

  switch (id) {
    case kFileNew:
    case kFileOpen:
    case kFileImportSites:
    case kFileExportSites:
    case kAppExit:
    case kViewMoveVertical:
    case kViewMoveHorizontal:
    case kToolsPingSite:
    case kToolsOpenDownloadFolder:
    case kSetupOptions:
    case kHelpTopics:
    case kSuiteHelpTopics:
    case kContextHelp:
    case kTipOfTheDay:
    case kAppAbout:
    case kNextPane:
    case kPreviousPane:
      return Enabled(true);

    case kFileClose:
    case kFileSave:
    case kFileSaveAs:
    case kFileSiteProperties:
    case kEditSelectAll:
    case kEditInvertSelection:
      return Enabled(s.siteOpen);

    case kFilePrint:
    case kFilePrintPreview:
      return Enabled(s.logHasText);

    case kFileSend:
      if (!s.mailAvailable) return Removed();
      return Enabled(s.siteOpen);

    case kEditCopy:
      // The same command copies log text or files, depending on the focus. For files, selected
      // folders do not count: 0 files and 2 folders leave it disabled.
      if (s.focus == FocusPane::kLog) return Enabled(s.logHasSelection);
      return Enabled(readyHere && !s.dragInProgress && s.selectedFiles > 0);
    case kEditPaste:
      return Enabled(readyHere && s.clipboardHasFiles);
    case kEditDelete:
      // With the focus in the tree its own selection decides; otherwise one selected file or
      // folder in the list is enough.
      if (s.focus == FocusPane::kTree) return Enabled(readyHere && s.treeItemSelected);
      return Enabled(readyHere && ListHasSelection(s));
    case kEditFind:
    case kEditFindNext:
      // The log searches its own text; the tree and the list search the file list.
      return Enabled(s.focus == FocusPane::kLog || s.ready);

    case kViewToolbars:
      return Enabled(true, s.toolbarsVisible);
    case kViewStatusBar:
      return Enabled(true, s.statusBarVisible);
    case kViewAutoArrange:
      return Enabled(true, s.autoArrange);
    case kPreviousPage:
      return s.inPlace ? Enabled(true) : Removed();
    case kNextPage:
      return s.inPlace ? Enabled(false) : Removed();
    case kViewRefresh:
      return Enabled(s.ready);

    case kItemRetrieveFile:
      return Enabled(readyHere && s.selectedFiles > 0);
    case kItemRetrieveAs: {
      CommandUi ui = Enabled(readyHere && s.selectedFiles > 0);
      // Offers the type that is not current: transferType 1 (binary) gives the ASCII label.
      ui.text = s.transferType == 0 ? "Retrieve &as Binary" : "Retrieve &as ASCII";
      return ui;
    }
    case kItemViewTextFile:
      // Offered only for a single file.
      if (s.selectedFiles != 1) return Removed();
      return Enabled(readyHere);
    case kItemSendFile:
    case kItemCreateFolder:
      // Needs no listing, only a login and the tree on the engine's current folder.
      return Enabled(connectedSite && s.current);
    case kItemChangeFolder:
    case kItemSystemCommand:
      return Enabled(connectedSite);
    case kItemProperties:
      // The tree has no properties to show, so the command is off while it has the focus.
      return Enabled(s.ready && s.focus != FocusPane::kTree && ListHasSelection(s));
    case kItemUpOneLevel:
      // The top folder has only the host above it, so there is no level to go up to.
      return Enabled(s.ready && s.treeItemSelected && !s.treeParentIsHost);
    case kStop:
      return Enabled(s.engineBusy);
    case kSetupUpgrade:
      // Without the upgrade program the command says why rather than staying grey.
      return Enabled(true);
    case kUseConnectWizard:
      return Enabled(true, s.wizardOn);
    default:
      return std::nullopt;
  }
}

bool CCommandRules::OnUpdateCommand(int id, CommandUi& ui) {
  std::optional<CommandUi> answer = EnableCommand(id, snapshot_());
  if (!answer) return false;
  ui = *answer;
  return true;
}

}  // namespace ftpcmd
