#pragma once
// A window of its own that retrieves a list of files another program asked for, or the
// one file an address named, so that browsing can go on meanwhile. It has its own
// connection with a copy of the site's settings, logs in by itself, shows each file's
// progress above a small session log, checks finished programs for viruses, tells the
// program that asked for the files about each one, and closes after the last.

#include "ftp/app/transferui/TransferDialog.h"
#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/security/TlsMemory.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/transfer/TransferRequests.h"

#include "framework/history/TransferNotice.h"

#include <deque>
#include <functional>
#include <memory>

class BkTrnLog;
class CImageFeedHook;
class CLoginPrompter;
class CTransferPrompter;
class CCertificatePrompter;
class QLabel;
class QMessageBox;

namespace platform {
class ScanTicket;
struct ScanResult;
class VirusScanner;
}  // namespace platform

// What a transfer window borrows from the program; every pointer may be null.
struct TransferWindowServices {
  const CTransferClock* clock = nullptr;       // none: the machine's clock
  platform::VirusScanner* scanner = nullptr;   // none: a program file counts as not examined
  CLoginPrompter* loginPrompter = nullptr;     // none: a login that needs a password fails
  CTransferPrompter* transferPrompter = nullptr;  // none: the transfer asks nothing
  CCertificatePrompter* certificatePrompter = nullptr;  // none: a certificate that does not verify is refused
};

class CTransferWindow final : public CTransferDialog, public CEngineOwner {
 public:
  CTransferWindow(const SiteSettings& site, bool quiet, TransferWindowServices services);
  ~CTransferWindow() override;

  // Where finished-file notices go: the endpoint of the window of the program that asked
  // for the files; 0 sends none.
  void SetRequester(uint32_t windowId) { requester_ = windowId; }
  // Shows pictures while they arrive; the window keeps the feed.
  void SetImageFeed(std::unique_ptr<CImageFeedHook> feed);
  // Called once, when the window has closed; the owner deletes it later, never inside.
  void SetClosedCallback(std::function<void(CTransferWindow&)> closed) { closed_ = std::move(closed); }

  // Logs in and retrieves each remote name into the local name of the same index; `type`
  // 0 ASCII, 1 binary, or the site's default.
  void StartRetrieve(const CNameList& remoteNames, const CNameList& localNames,
                     int type = transfer::kSiteDefaultType);

  BkTrnLog& Log() const { return *log_; }
  bool IsClosed() const { return windowClosed_; }
  // Not every file arrived (the login failed, the server refused a file or went away): the
  // window says so and stays until the user closes it.
  bool Failed() const { return failed_; }
  // Called when the window shows its failure, with the text it shows.
  void SetFailureShown(std::function<void(CTransferWindow&, const std::string&)> shown) {
    failureShown_ = std::move(shown);
  }
  QString StatusText() const;

  // CEngineOwner.
  void Status(EngineStatus code, int flag) override;
  EngineStatus CurrentStatus() const override { return status_; }
  void FolderChanged(const std::string&, bool) override {}
  void LinkIsNotFolder(const std::string&) override {}
  void ConnectionChanged(int, const std::string&) override {}
  void TransferEvent(const TransferEventInfo& event) override;
  int TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie,
                       std::string_view localName, std::string_view remoteName) override;
  void FileDone(std::string_view localName, bool retrieved, bool last, bool noPrompts,
                bool imageShown) override;
  void SetHostType(HostType) override {}
  void HostTypeFromSystem(const std::string&) override {}
  void ListingData(const char*, size_t, int, int32_t) override {}
  void CommandDone(bool failed, int32_t cookie) override;
  void ConnectionLost(const std::string& host) override;
  SiteSettings* GetSite() override { return &site_; }

 protected:
  void CancelPressed() override;

 private:
  struct FinishedFile {
    std::string path;
    bool retrieved;
    bool last;
    bool imageShown;
  };

  // Asks for the window to close once the current report is over (the engine may be
  // inside a call of ours).
  void PostCloseRequest();
  void OnCloseRequest();
  void CloseWindow();
  void FailBeforeTransfer();
  // The one file asked for did not arrive: the window shows it and waits for the user.
  void FailAfterTransfer();
  void ShowFailure(const QString& text);
  // Works through the finished files in order; a virus check holds up the ones after it.
  void ProcessFinishedFiles();
  bool NeedsVirusCheck(const FinishedFile& file) const;
  void OnScanDone(const platform::ScanResult& scan);
  // Tells the user what a check found or could not do; the result the notice carries.
  CheckResult ReportScanResult(const std::string& path, const platform::ScanResult& scan);
  void CompleteFile(const FinishedFile& file, CheckResult result);
  void SendNotice(const FinishedFile& file, CheckResult result);
  void ShowWarning(const QString& text);

  SiteSettings site_;
  bool quiet_;
  TransferWindowServices services_;
  std::unique_ptr<CTransferClock> ownClock_;
  CStoredTlsMemory tlsMemory_;
  CFtpEngine engine_;
  BkTrnLog* log_;
  QLabel* statusLabel_;
  EngineStatus status_ = EngineStatus::Disconnected;
  std::unique_ptr<CImageFeedHook> imageFeed_;
  std::function<void(CTransferWindow&)> closed_;
  uint32_t requester_ = 0;

  bool transferStarted_ = false;
  bool failed_ = false;
  size_t filesAsked_ = 0;
  size_t filesArrived_ = 0;
  std::vector<std::string> missingNames_;
  std::function<void(CTransferWindow&, const std::string&)> failureShown_;
  bool closing_ = false;       // no new work: closed, or failed before the first transfer
  bool windowClosed_ = false;
  bool errorBoxOpen_ = false;
  bool closeRequested_ = false;  // held back by the error box or a virus check
  bool virusBoxShown_ = false;   // one box per window; later finds go to the log
  int cancelCount_ = 0;
  std::deque<FinishedFile> finished_;
  std::unique_ptr<platform::ScanTicket> scan_;
};
