#pragma once
// The ftp program's transfer windows: the one file an address names, fetched once the user
// agreed, and the files another program asked for in a request block. A program started
// only for them ends when the last has closed.

#include "ftp/app/document/FtpDocPorts.h"
#include "ftp/app/imagefeed/ImageFeed.h"
#include "ftp/app/sitecommands/QtItemPrompter.h"
#include "ftp/app/transferwindow/RequestedTransfers.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/virusscan/VirusScanner.h"

#include <functional>
#include <memory>
#include <string>

class CCertificatePrompter;
class QWidget;

// The window's transfer questions, with every local name asked for when the program that
// requested the files wants that.
class CRequestedNamesPrompter final : public CTransferPrompter {
 public:
  CRequestedNamesPrompter(CTransferPrompter& questions, std::function<bool()> saveAsRequested)
      : questions_(questions), saveAsRequested_(std::move(saveAsRequested)) {}
  bool AskYesNo(const std::string& text, bool yesIsDefault) override {
    return questions_.AskYesNo(text, yesIsDefault);
  }
  std::optional<std::string> AskSaveAs(const std::string& proposedName, const std::string& folder) override {
    return questions_.AskSaveAs(proposedName, folder);
  }
  void ShowMessage(const std::string& text) override { questions_.ShowMessage(text); }
  bool SaveAsRequested() const override { return saveAsRequested_(); }

 private:
  CTransferPrompter& questions_;
  std::function<bool()> saveAsRequested_;
};

class CProgramTransfers final : public CTransferWindowHost {
 public:
  // `mainWindowId` is the main window's endpoint, named to the image viewer; the windows
  // ask for missing credentials through `loginPrompter` and about certificates that do not
  // verify through `certificatePrompter`.
  CProgramTransfers(QWidget* dialogParent, uint32_t mainWindowId, CLoginPrompter* loginPrompter,
                    CCertificatePrompter* certificatePrompter);
  ~CProgramTransfers() override;

  bool OpenRetrieveWindow(const SiteSettings& site, const CNameList& remoteNames,
                          const CNameList& localPaths, bool quiet, const std::string& title) override;

  // Takes the request block the switch names and starts what it asks for; false with the
  // reason in `error`. An address request is left to the caller, with its address and
  // download folder.
  bool StartRequest(const mapfile::SwitchNumbers& numbers, std::string& error);
  const mapfile::Request* Request() const { return claim_ ? &claim_->Get() : nullptr; }

  // The program runs only for these windows: `done` is called when the last has closed,
  // or when the user declined the only file; `failed` when a window closed after a failure.
  void EndProgramWithLastWindow(std::function<void(bool failed)> done);

  CTransferWindowList& Windows() { return windows_; }

 private:
  void EndIfNothingLeft();

  std::unique_ptr<platform::VirusScanner> scanner_;
  platform::DetachedProcessLauncher launcher_;
  CRegisteredImageViewer viewer_;
  std::unique_ptr<CDownloadConfirmer> confirmer_;
  CQtTransferPrompter questions_;
  CRequestedNamesPrompter prompter_;
  CTransferWindowList windows_;
  std::unique_ptr<mapfile::CMapFileClaim> claim_;
  std::function<void(bool failed)> done_;
};

// For tests that drive the program: with VELMORA_FTP_TEST_REPORT set, a window's failure is
// written as a line "failed<TAB>text"; with VELMORA_FTP_TEST_CLOSE_FAILED set to a number of
// milliseconds, the failed window is then closed after that long, as its user would.
void WatchFailuresForTests(CTransferWindowList& windows);

// The confirmer the program uses: message boxes, or, for tests that drive the program,
// the answer in VELMORA_FTP_TEST_CONFIRM ("yes" or "no"), each question then written as a
// line "confirm<TAB>name<TAB>size<TAB>destination" to the file VELMORA_FTP_TEST_REPORT.
std::unique_ptr<CDownloadConfirmer> MakeDownloadConfirmer(QWidget* parent);
