#pragma once
// Whether each command of the ftp program is enabled, checked or renamed, decided from a
// plain snapshot of the program's state. The window layer fills the snapshot from the
// document, the views and the frame; the rule itself needs no window, so it is tested as
// a table.

#include "framework/command/CommandTarget.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace ftpcmd {

enum class FocusPane { kNone, kTree, kList, kLog };

struct FtpCommandState {
  // Readiness levels, each implying the one before.
  bool siteOpen = false;   // the site has a host name
  bool connected = false;  // logged in
  bool ready = false;      // a listing was requested in this connection
  bool current = false;    // the tree shows the engine's current folder

  bool engineBusy = false;  // the engine has a current command (Stop)
  FocusPane focus = FocusPane::kNone;
  bool treeItemSelected = false;
  bool treeParentIsHost = true;  // the selected folder is the top one (or none is selected)
  std::int64_t selectedFiles = 0;    // in the file list
  std::int64_t selectedFolders = 0;  // in the file list
  bool logHasSelection = false;      // the session log has text to copy
  bool logHasText = false;           // the session log has something to print
  bool clipboardHasFiles = false;
  bool dragInProgress = false;

  bool mailAvailable = false;     // a mail program can send the site
  bool inPlace = false;        // active inside another program (never on this platform)

  bool toolbarsVisible = true;
  bool statusBarVisible = true;
  bool wizardOn = true;  // Settings\Wizard is not 0
  int viewMode = 3;      // 0 large icons, 1 small icons, 2 list, 3 details
  bool autoArrange = false;
  int transferType = 1;  // 0 ASCII, 1 binary
};

// The state of `id`; nothing for an id this rule does not know (the text view's own
// popup items, for one), which the chain then asks further.
std::optional<CommandUi> EnableCommand(int id, const FtpCommandState& state);

// The first link of the program's chain: answers every update from the rule over a fresh
// snapshot and runs nothing itself.
class CCommandRules : public CCommandTarget {
 public:
  explicit CCommandRules(std::function<FtpCommandState()> snapshot)
      : snapshot_(std::move(snapshot)) {}
  bool OnCommand(int) override { return false; }
  bool OnUpdateCommand(int id, CommandUi& ui) override;

 private:
  std::function<FtpCommandState()> snapshot_;
};

}  // namespace ftpcmd
