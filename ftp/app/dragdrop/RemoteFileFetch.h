#pragma once
// Retrieves files of the folder shown into a private folder of their own, for a drag's
// data or a Copy, on the site document's engine and in its transfer dialog. The waiter
// hears from the event loop once the command has ended, or was dropped by a reset.

#include "framework/text/PathHelpers.h"
#include "ftp/app/dragdrop/TransferWatch.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ftp/engine/transfer/TransferPrompter.h"

class CSiteTransferDialog;

// A fetch asks nothing (a drop target waits, and its folder is new and private) but still
// tells of a file that cannot be written.
class CFetchPrompter final : public CTransferPrompter {
 public:
  explicit CFetchPrompter(CTransferPrompter* messages) : messages_(messages) {}
  bool AskYesNo(const std::string&, bool) override { return false; }
  std::optional<std::string> AskSaveAs(const std::string&, const std::string&) override { return std::nullopt; }
  void ShowMessage(const std::string& text) override {
    if (messages_) messages_->ShowMessage(text);
  }
  bool PromptsAllowed() const override { return false; }

 private:
  CTransferPrompter* messages_;
};

class CRemoteFileFetch {
 public:
  // The local paths of the files that arrived; nothing when none did or the user cancelled.
  using Done = std::function<void(std::optional<std::vector<std::string>> paths)>;

  struct Services {
    CFtpDoc& doc;
    CDropTransferWatch& watch;
    CSiteTransferDialog* dialog;     // none shows no progress
    CFetchPrompter* prompter;        // outlives the engine's commands
  };

  // None when the request could not be started: no private folder, no free context, or
  // the engine refused it.
  static std::unique_ptr<CRemoteFileFetch> Start(const Services& services, const std::vector<std::string>& names,
                                                 Done done);
  // Stops waiting; the files already on their way still arrive in the folder.
  ~CRemoteFileFetch();
  CRemoteFileFetch(const CRemoteFileFetch&) = delete;
  CRemoteFileFetch& operator=(const CRemoteFileFetch&) = delete;

  // The private folder, for the caller to keep as long as the files are wanted.
  std::unique_ptr<CTempFolder> TakeFolder() { return std::move(folder_); }

 private:
  CRemoteFileFetch(const Services& services, Done done);
  void Ended(bool cancelled);

  Services services_;
  Done done_;
  std::unique_ptr<CTempFolder> folder_;
  std::vector<std::string> localPaths_;
  TransferContext* context_ = nullptr;
  std::int64_t tag_ = 0;
  // A reset drops the command without a word: the context given back tells of it.
  QTimer resetCheck_;
  bool ended_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
