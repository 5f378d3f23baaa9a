/*
 * Maps each text id to its fixed English wording through a single switch. Wordings with %1 or %2
 * are returned with those places unfilled, and the caller puts the values in, as DescribeSelection
 * does through FormatInserts.
 */
#include "ftp/app/itemcommands/ItemTexts.h"

std::string ItemText(ItemTextId id) {
  switch (id) {
    case kConfirmRemoveOne: return "Are you sure you want to remove this item?";
    case kConfirmRemoveMany: return "Are you sure you want to remove these %1 items?";
    case kCreateFolderCaption: return "Create New Folder";
    case kCreateFolderPrompt: return "Please enter the name of the folder you would like to create:";
    case kChangeFolderCaption: return "Change Folder";
    case kChangeFolderPrompt: return "Please enter the name of the folder you would like to change to:";
    case kSystemCommandPrompt: return "Please enter the command you want to send to the host.";
    case kSendCaption: return "Send";
    case kReceivingTitle: return "Receiving";
    case kSendingTitle: return "Sending";
    case kTextViewerFolder: return "Text Viewer";
    case kCannotLaunchViewer:
      return "Cannot launch editor: %1 to view: %2!\nPlease check the path in the General options page.";
    case kPropertiesCaption: return "File Properties";
    case kUnknownSize: return "Unknown";
    case kFoldersCount: return "%1 Folders";
    case kFilesCount: return "%1 Files";
    case kAllFolders: return "All Folders";
    case kMultipleTypes: return "Multiple File Types";
    case kSizeTotal: return "Total: %1";
    // The file count is %1 and the folder count %2, the order in which DescribeSelection passes
    // them: 3 files and 2 folders read "3 Files, 2 Folders".
    case kFilesAndFolders: return "%1 Files, %2 Folders";
    case kCancelAgain:
      return "Warning! You have pressed Cancel again.\nYour TCP/IP connection may have been "
             "interrupted. Do you wish to cancel this session?";
    case kAbortingTransfer: return "Attempting to abort transfer...";
  }
  // Every enumerator has a case, so only a number cast from outside the enum gets here, and it
  // yields an empty string.
  return {};
}
