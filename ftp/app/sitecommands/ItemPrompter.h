#pragma once
// What the commands on remote items ask the user. The window supplies dialogs; tests answer
// from a script.

#include "ftp/app/itemcommands/ItemProperties.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the Properties sheet shows, and where an applied permissions page goes.
struct PropertiesRequest {
  GeneralPageTexts general;
  bool folderIcon = false;     // the General page shows the folder picture, not the file type's
  std::string typeSample;      // a name whose type picks the icon (the first file's)
  std::optional<PermissionBits> permissions;  // the permissions page, when there is one
  // Runs at each OK or Apply of a changed permissions page.
  std::function<void(const PermissionBits&)> applyPermissions;
};

// The answer to a file to be retrieved that exists here already.
struct ConflictDecision {
  enum Choice { Replace, Skip, Resume, Cancel };
  Choice choice = Skip;
  bool forAll = false;  // the same for every later conflict of the transfer
};

class CItemPrompter {
 public:
  virtual ~CItemPrompter() = default;
  virtual bool AskYesNo(const std::string& question) = 0;
  // The Folder Name dialog: its drop-down lists `recent`; none for Cancel or an empty name.
  virtual std::optional<std::string> AskFolderName(const std::string& caption, const std::string& prompt,
                                                   const std::vector<std::string>& recent) = 0;
  // The System Command dialog.
  virtual std::optional<std::string> AskSystemCommand(const std::vector<std::string>& recent) = 0;
  // A multi-selection file dialog; the chosen local files, none for Cancel.
  virtual std::vector<std::string> AskFilesToSend(const std::string& caption) = 0;
  // The File Properties sheet, shown until the user closes it.
  virtual void ShowProperties(const PropertiesRequest& request) = 0;
  // A message with an exclamation icon.
  virtual void ShowWarning(const std::string& text) = 0;
  // A file of a folder transfer exists here already; without an answer nothing is replaced.
  virtual ConflictDecision AskConflict(const std::string& /*localPath*/, int64_t /*localSize*/,
                                       int64_t /*remoteSize*/, bool /*canResume*/) {
    return {};
  }
};
