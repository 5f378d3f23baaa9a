/*
 * Pairs an unscoped enum of text ids with the function that looks up their wording.
 */
#pragma once
// The texts of the commands on remote items.

#include <string>

enum ItemTextId {
  kConfirmRemoveOne,
  kConfirmRemoveMany,
  kCreateFolderCaption,
  kCreateFolderPrompt,
  kChangeFolderCaption,
  kChangeFolderPrompt,
  kSystemCommandPrompt,
  kSendCaption,
  kReceivingTitle,
  kSendingTitle,
  kTextViewerFolder,
  kCannotLaunchViewer,
  kPropertiesCaption,
  kUnknownSize,
  kFoldersCount,
  kFilesCount,
  kAllFolders,
  kMultipleTypes,
  kSizeTotal,
  kFilesAndFolders,
  kCancelAgain,
  kAbortingTransfer,
};

// The result may still hold %1 and %2 for the caller to fill.
std::string ItemText(ItemTextId id);
