#pragma once
// How the site document shows its own transfers: the progress dialog for each transfer
// command, the progress pane and message of the status bar, the virus check of every
// finished download, the text viewer for View Text File, and the finished-file notice to
// the main frame's transfer history.

#include "framework/history/TransferReceiver.h"
#include "ftp/app/itemcommands/TextViewer.h"
#include "ftp/app/document/FtpDoc.h"
#include "platform/virusscan/VirusScanner.h"

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSiteTransferDialog;

class CTransferReportPrompter {
 public:
  virtual ~CTransferReportPrompter() = default;
  // A message box with an exclamation icon; it does not hold up the transfers.
  virtual void ShowWarning(const std::string& caption, const std::string& text) = 0;
};

// Opens a file fetched for View Text File.
class CTextViewerStarter {
 public:
  virtual ~CTextViewerStarter() = default;
  virtual bool Start(const std::string& path) = 0;
};

// The viewer of the UserEditor setting, else the suite's own text window.
class CSettingTextViewer final : public CTextViewerStarter {
 public:
  explicit CSettingTextViewer(CDesktopTextOpener& ownWindow) : ownWindow_(ownWindow) {}
  bool Start(const std::string& path) override;
  // The UserEditor setting as it stands.
  static std::string Setting();

 private:
  CDesktopTextOpener& ownWindow_;
};

// The scanner the checks use; the process's ClamAV over the VirusDatabaseFolder setting
// (default the system's database) unless a test gives another.
using ScannerMaker = std::function<std::unique_ptr<platform::VirusScanner>()>;
std::unique_ptr<platform::VirusScanner> MakeSettingsScanner();

class CSiteTransferReports final : public CSiteTransferObserver {
 public:
  CSiteTransferReports(CFtpDoc& doc, CSiteTransferDialog* dialog, CTransferReceiver& receiver,
                       CTextViewerStarter& viewer, CTransferReportPrompter& prompter,
                       ScannerMaker makeScanner = MakeSettingsScanner);
  ~CSiteTransferReports() override;

  void TransferEvent(const TransferEventInfo& event) override;
  int TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie, std::string_view localName,
                       std::string_view remoteName) override;
  void FileDone(std::string_view localName, bool retrieved, bool last, bool noPrompts, bool imageShown) override;

  bool ScanRunning() const { return !scans_.empty(); }
  // Runs `close` at once when no scan runs, else when the last running scan has ended.
  void CloseWhenScansEnd(std::function<void()> close);

 private:
  struct PendingScan;
  struct FinishedFile {
    std::string path;
    bool retrieved = true;
    bool last = false;
    bool forViewer = false;
    bool imageShown = false;
    bool exists = false;
    bool quiet = false;  // the document held its notices for this file
  };

  TransferContext* DialogContext(int32_t cookie) const;
  void Scan(FinishedFile file);
  void ScanEnded(PendingScan* scan, const platform::ScanResult& result);
  void Finish(const FinishedFile& file, CheckResult result);
  // A transfer command has ended and its checks with it: one notice for all its files.
  void ReportJobChecks();

  CFtpDoc& doc_;
  CSiteTransferDialog* dialog_;
  CTransferReceiver& receiver_;
  // The file whose transfer started and has not ended yet.
  std::optional<std::string> fileUnderWay_;
  bool fileUnderWayQuiet_ = false;
  CTextViewerStarter& viewer_;
  CTransferReportPrompter& prompter_;
  ScannerMaker makeScanner_;
  std::unique_ptr<platform::VirusScanner> scanner_;
  std::vector<std::unique_ptr<PendingScan>> scans_;
  // The command ended while a scan ran: the dialog goes once the scans are done.
  bool endAfterScans_ = false;
  bool jobEndAfterScans_ = false;
  // What the checks of the running command said: a find opens one box at the command's
  // end, files that could not be examined get one line in the status bar and the log.
  std::vector<std::pair<std::string, std::string>> found_;  // file name, virus name
  std::vector<std::string> notExamined_;
  std::string notExaminedReason_;
  std::vector<std::function<void()>> closeAfterScans_;
};
