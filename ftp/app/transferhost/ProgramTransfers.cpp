/*
 * Runs the transfers the program was started for and can end the program once they are over. A
 * file named by an address goes through the confirmer and then to the window list; a request block
 * is claimed first, and the claim is kept because later questions and the requester window are
 * read from it. The window list reports its last close to EndIfNothingLeft, which calls the stored
 * callback. Environment variables can replace the confirmer and add a failure log for test runs.
 */
#include "ftp/app/transferhost/ProgramTransfers.h"

#include "ftp/app/options/FtpOptions.h"
#include "ftp/app/sitecommands/SiteTransferReports.h"
#include "platform/secrets/PasswordProtector.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <fstream>

namespace {

class ScriptedConfirmer final : public CDownloadConfirmer {
 public:
  ScriptedConfirmer(bool answer, std::string report) : answer_(answer), report_(std::move(report)) {}
  bool ConfirmDownload(const DownloadQuestion& question) override {
    if (!report_.empty()) {
      // Opened in append mode for each question and closed at once, so lines from failures and
      // questions can share one file.
      std::ofstream(report_, std::ios::app)
          << "confirm\t" << question.fileName << '\t'
          << (question.size ? std::to_string(*question.size) : std::string("unknown")) << '\t'
          << question.destination << '\n';
    }
    return answer_;
  }

 private:
  bool answer_;
  std::string report_;
};

}  // namespace

std::unique_ptr<CDownloadConfirmer> MakeDownloadConfirmer(QWidget* parent) {
  const char* answer = std::getenv("VELMORA_FTP_TEST_CONFIRM");
  if (answer == nullptr) return std::make_unique<CQtDownloadConfirmer>(parent);
  const char* report = std::getenv("VELMORA_FTP_TEST_REPORT");
  return std::make_unique<ScriptedConfirmer>(std::string(answer) == "yes",
                                             report != nullptr ? report : "");
}

void WatchFailuresForTests(CTransferWindowList& windows) {
  const char* report = std::getenv("VELMORA_FTP_TEST_REPORT");
  const char* close = std::getenv("VELMORA_FTP_TEST_CLOSE_FAILED");
  if (report == nullptr && close == nullptr) return;
  const std::string reportPath = report != nullptr ? report : "";
  // Text that is not a number gives 0, which closes the window on the next pass of the event loop;
  // -1 means the window is left alone.
  const int closeAfter = close != nullptr ? std::atoi(close) : -1;
  windows.SetFailureShown([reportPath, closeAfter](CTransferWindow& window, const std::string& text) {
    if (!reportPath.empty()) {
      std::string line = text;
      for (char& c : line) {
        // Keeps a failure to one line with two fields: "a\tb\nc" is written as "a b c".
        if (c == '\n' || c == '\t') c = ' ';
      }
      std::ofstream(reportPath, std::ios::app) << "failed\t" << line << '\n';
    }
    if (closeAfter < 0) return;
    // The window is the timer's context object, so the call is dropped if the window is destroyed
    // before the delay ends.
    QTimer::singleShot(closeAfter, &window, [watched = QPointer<CTransferWindow>(&window)] {
      if (!watched) return;
      for (QMessageBox* box : watched->findChildren<QMessageBox*>()) box->done(QMessageBox::Ok);
      watched->CancelButton()->click();
    });
  });
}

// The window list holds bare pointers to scanner_ and prompter_, and its feed factory uses
// viewer_, so these are declared before windows_ and outlive it. The lambda for the file name
// question reads claim_ when asked, not here, where it is still null.
CProgramTransfers::CProgramTransfers(QWidget* dialogParent, uint32_t mainWindowId,
                                     CLoginPrompter* loginPrompter,
                                     CCertificatePrompter* certificatePrompter)
    : scanner_(MakeSettingsScanner()),
      viewer_(launcher_),
      confirmer_(MakeDownloadConfirmer(dialogParent)),
      questions_(dialogParent),
      prompter_(questions_, [this] { return claim_ && claim_->Get().askForFileNames; }),
      windows_(TransferWindowServices{nullptr, scanner_.get(), loginPrompter, &prompter_, certificatePrompter},
               [this, mainWindowId] { return std::make_unique<CImageFeed>(mainWindowId, viewer_); }) {
  WatchFailuresForTests(windows_);
}

CProgramTransfers::~CProgramTransfers() = default;

bool CProgramTransfers::OpenRetrieveWindow(const SiteSettings& site, const CNameList& remoteNames,
                                           const CNameList& localPaths, bool quiet, const std::string&) {
  const CNameList::Entry* remote = remoteNames.Get(0);
  const CNameList::Entry* local = localPaths.Get(0);
  if (remote == nullptr || local == nullptr) return false;
  // Nobody picked this file in a window of ours: the user agrees first.
  if (!confirmer_->ConfirmDownload(DownloadQuestion{remote->name, site.hostName, std::nullopt, local->name})) {
    // No window will open and later close, so the end has to be checked here. The return is still
    // true: the request was dealt with, though nothing was fetched.
    EndIfNothingLeft();
    return true;
  }
  CTransferWindowList::Retrieve retrieve;
  retrieve.site = site;
  retrieve.quiet = quiet;
  // A program that asked for the address hears about the file as about a list's.
  if (claim_) retrieve.requester = claim_->Get().requesterWindow;
  retrieve.remoteNames.CopyNames(remoteNames);
  retrieve.localNames.CopyNames(localPaths);
  windows_.Start(retrieve);
  return true;
}

bool CProgramTransfers::StartRequest(const mapfile::SwitchNumbers& numbers, std::string& error) {
  std::vector<std::string> notices;
  const SiteSettings fresh = MakeSiteWithOptions(platform::CPasswordProtector::Default(), notices);
  claim_ = StartRequestedFiles(windows_, numbers, fresh, error);
  return claim_ != nullptr;
}

void CProgramTransfers::EndProgramWithLastWindow(std::function<void(bool failed)> done) {
  done_ = std::move(done);
  windows_.SetLastClosed([this] { EndIfNothingLeft(); });
}

void CProgramTransfers::EndIfNothingLeft() {
  // Does nothing until EndProgramWithLastWindow has stored a callback, so a program with other
  // work keeps running.
  if (!done_ || windows_.Count() != 0) return;
  // Never from inside a window's own handler, nor from start-up before the loop runs.
  QTimer::singleShot(0, [done = done_, failed = windows_.AnyFailed()] { done(failed); });
}
