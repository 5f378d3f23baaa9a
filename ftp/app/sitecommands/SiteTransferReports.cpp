/*
 * Follows the document's transfers from first event to last notice. For each file a start event
 * fills the dialog, progress calls update it, and FileDone hands the file to Finish, directly or
 * through Scan and ScanEnded. Scans can outlast the command that fetched the files, so the end
 * event only marks what is still due while one runs. The last ScanEnded then ends the dialog,
 * reports the checks and runs the waiting callbacks, in that order. The list scans_ decides this:
 * while it holds an entry, the closing steps wait.
 */
#include "ftp/app/sitecommands/SiteTransferReports.h"

#include "framework/settings/SettingsKey.h"
#include "framework/text/ResText.h"
#include "ftp/app/document/FtpDocTexts.h"
#include "ftp/app/itemcommands/ItemTexts.h"
#include "ftp/app/itemcommands/TextViewer.h"
#include "ftp/app/options/FtpOptions.h"
#include "ftp/app/transferui/SiteTransferDialog.h"
#include "platform/virusscan/VirusScanner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Resource texts of the virus check: found and its caption.
constexpr int kVirusFoundText = 70;
constexpr int kVirusCaptionText = 72;
constexpr const char* kBytesReceived = "%1 bytes received";
constexpr const char* kSeveralFound = "%1 downloaded files contain viruses: %2. Do not open them.";
constexpr const char* kOneNotExamined = "%1 could not be checked for viruses (%2).";
constexpr const char* kSeveralNotExamined = "%1 downloaded files could not be checked for viruses (%2).";
constexpr std::string_view kViewerCaption = ftp_doc_text::kProgramName;

// Opens the file for reading, so a file that is present but unreadable counts as missing too.
bool FileExists(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// "/home/bob/a.txt" gives "a.txt"; a path without a slash comes back whole, and one that ends in a
// slash gives an empty name.
std::string NameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

bool CSettingTextViewer::Start(const std::string& path) {
  platform::DetachedProcessLauncher launcher;
  return StartTextViewer(Setting(), path, launcher, ownWindow_);
}

// The key is opened anew on each call, so a changed setting takes effect with the next file
// viewed.
std::string CSettingTextViewer::Setting() {
  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  program.ChangeKey("Settings");
  return program.GetString("UserEditor");
}

// The database folder is read when the scanner is made, which Scan puts off until the first file
// to examine.
std::unique_ptr<platform::VirusScanner> MakeSettingsScanner() {
  return platform::MakeClamAvScanner(VirusDatabaseFolder());
}

// One running scan with the facts noted in FileDone. It lives in an allocation of its own because
// the scan's callback holds its address.
struct CSiteTransferReports::PendingScan {
  FinishedFile file;
  std::unique_ptr<platform::ScanTicket> ticket;
};

// The dialog may be null, and each use of dialog_ tests for that. The document, receiver, viewer
// and prompter are held by reference and must outlive this object.
CSiteTransferReports::CSiteTransferReports(CFtpDoc& doc, CSiteTransferDialog* dialog, CTransferReceiver& receiver,
                                           CTextViewerStarter& viewer, CTransferReportPrompter& prompter,
                                           ScannerMaker makeScanner)
    : doc_(doc),
      dialog_(dialog),
      receiver_(receiver),
      viewer_(viewer),
      prompter_(prompter),
      makeScanner_(std::move(makeScanner)) {}

// The tickets go first: a scan that ends later calls nobody.
CSiteTransferReports::~CSiteTransferReports() { scans_.clear(); }

// Gives null unless the cookie belongs to a transfer whose dialog is still attached. The end event
// detaches the dialog, so a later progress call for that context falls through to the status bar
// text.
TransferContext* CSiteTransferReports::DialogContext(int32_t cookie) const {
  RequestContext* context = doc_.ContextFor(cookie);
  if (!context || context->kind != ContextKind::Transfer) return nullptr;
  auto* transfer = static_cast<TransferContext*>(context);
  return transfer->progress ? transfer : nullptr;
}

void CSiteTransferReports::TransferEvent(const TransferEventInfo& event) {
  if (TransferContext* context = DialogContext(event.cookie)) {
    CSiteTransferDialog& dialog = *context->progress;
    dialog.TransferEventSeen();
    if (event.start) {
      // Index 0 is the first file of a command. The mark left by an earlier command is dropped
      // here, or the last scan of that command would end the dialog now in use by this one.
      if (event.index == 0) {
        endAfterScans_ = false;
        dialog.ResetProgress();
        dialog.ShowForTransfer();
      }
      // A file for the viewer, or fetched for a drag or a Copy, lies in a private folder
      // that is never shown.
      const bool privateFolder = doc_.TransferNoticesHeld() && event.direction == 0;
      // A file "/tmp/x/readme.txt" appears as the viewer folder's text plus "/readme.txt", as
      // "readme.txt" alone, or as the full path.
      const std::string shown = event.noPrompts != 0 ? ItemText(kTextViewerFolder) + "/" + NameOf(event.localName)
                                : privateFolder      ? NameOf(event.localName)
                                                     : event.localName;
      dialog.StartFile(event.expectedSize, shown, event.direction == 0, false);
      doc_.SetStatusProgress(0, 100);
      fileUnderWay_ = event.localName;
      // Noted at the start, since the end event judges a failed file by what held when its
      // transfer began.
      fileUnderWayQuiet_ = doc_.TransferNoticesHeld() || event.noPrompts != 0;
    } else {
      // The command ended with a file that never reported its end: it failed.
      if (fileUnderWay_ && !fileUnderWayQuiet_) receiver_.OnTransferFailed(*fileUnderWay_, true);
      // FileDone has already cleared the name of a file that completed, so only one without that
      // call is reported above.
      fileUnderWay_.reset();
      doc_.SetStatusProgress(0, 0);
      // A running scan still needs the dialog, so its end is left to ScanEnded.
      if (ScanRunning()) {
        endAfterScans_ = true;
      } else {
        dialog.EndOfCommand();
      }
      context->progress = nullptr;
    }
  }
  // Cleared before the checks are reported, because ReportJobChecks may put its own line into the
  // same status text.
  doc_.SetStatusText("");
  if (!event.start) {
    if (ScanRunning()) {
      jobEndAfterScans_ = true;
    } else {
      ReportJobChecks();
    }
  }
}

// The result tells the caller whether to stop: 1 once the user has asked the dialog to abort, else
// 0. Without a dialog there is nothing to ask, and the transfer goes on.
int CSiteTransferReports::TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie,
                                           std::string_view, std::string_view) {
  if (TransferContext* context = DialogContext(cookie)) {
    CSiteTransferDialog& dialog = *context->progress;
    dialog.Report(expectedSize, bytesSoFar);
    doc_.SetStatusProgress(dialog.Progress().Percent(), 100);
    return dialog.AbortRequested() ? 1 : 0;
  }
  doc_.SetStatusText(FormatInserts(kBytesReceived, {std::to_string(bytesSoFar)}));
  return 0;
}

void CSiteTransferReports::FileDone(std::string_view localName, bool retrieved, bool last, bool noPrompts,
                                    bool imageShown) {
  FinishedFile file;
  file.path = std::string(localName);
  file.retrieved = retrieved;
  file.last = last;
  file.forViewer = noPrompts;
  file.imageShown = imageShown;
  file.exists = FileExists(file.path);
  // Taken now and kept with the file, since the document may have stopped holding its notices by
  // the time a scan ends.
  file.quiet = doc_.TransferNoticesHeld();
  // Marks the file as ended, so that the command's end event does not report it as failed.
  fileUnderWay_.reset();
  if (dialog_) dialog_->SetNormalTitle(QString::fromStdString(ItemText(retrieved ? kReceivingTitle : kSendingTitle)));
  if (last) LoadOptions(*doc_.GetSite());
  if (!retrieved) {
    Finish(file, CheckResult::Clean);
    return;
  }
  // A download the scanner did not look at is never called clean.
  if (!file.exists || !doc_.Site().virusCheck) {
    Finish(file, CheckResult::NotExamined);
    return;
  }
  Scan(std::move(file));
}

void CSiteTransferReports::Scan(FinishedFile file) {
  // Made on first use and kept for later files, so a session that checks nothing sets up no
  // scanner.
  if (!scanner_) scanner_ = makeScanner_();
  auto scan = std::make_unique<PendingScan>();
  scan->file = std::move(file);
  // The pointer stays good when scans_ grows, because the vector moves the owning pointers and not
  // the entries themselves.
  PendingScan* raw = scan.get();
  scans_.push_back(std::move(scan));
  if (dialog_) dialog_->SetScanning(true);
  raw->ticket = scanner_->Scan(raw->file.path, [this, raw](const platform::ScanResult& result) { ScanEnded(raw, result); });
}

void CSiteTransferReports::ScanEnded(PendingScan* scan, const platform::ScanResult& result) {
  const auto at = std::find_if(scans_.begin(), scans_.end(), [scan](const auto& p) { return p.get() == scan; });
  // An entry no longer in the list has been dealt with, and its address is only compared here, not
  // followed.
  if (at == scans_.end()) return;
  // A copy, because erasing the entry below frees the file details that Finish needs.
  const FinishedFile file = scan->file;
  // The running call keeps what it needs: the ticket can go now.
  scans_.erase(at);
  if (dialog_ && scans_.empty()) dialog_->SetScanning(false);

  CheckResult check = CheckResult::Clean;
  const std::string name = NameOf(file.path);
  if (result.verdict == platform::ScanVerdict::Found) {
    check = CheckResult::Found;
    const std::string virus = result.virusName.empty() ? std::string("of an unknown name") : result.virusName;
    found_.emplace_back(name, virus);
  } else if (result.verdict == platform::ScanVerdict::NotExamined) {
    check = CheckResult::NotExamined;
    // Only the first reason is kept; the notice gives it for all the files together.
    if (notExamined_.empty()) notExaminedReason_ = result.reason;
    notExamined_.push_back(name);
  }
  Finish(file, check);

  // Several files may be under examination at once, and only the scan that empties the list goes
  // on to the closing steps.
  if (!scans_.empty()) return;
  if (endAfterScans_ && dialog_) {
    endAfterScans_ = false;
    dialog_->EndOfCommand();
  }
  if (jobEndAfterScans_) {
    jobEndAfterScans_ = false;
    ReportJobChecks();
  }
  // Moved to a local list first, so a callback that registers another one does not change the
  // vector being walked.
  std::vector<std::function<void()>> closes = std::move(closeAfterScans_);
  closeAfterScans_.clear();
  for (auto& close : closes) close();
}

void CSiteTransferReports::ReportJobChecks() {
  if (found_.size() == 1) {
    prompter_.ShowWarning(LoadResText(kVirusCaptionText),
                          FormatResText(kVirusFoundText, {found_.front().first, found_.front().second}));
  } else if (!found_.empty()) {
    std::string names;
    // Two finds read as "a.zip (X), b.exe (Y)"; the separator is left out before the first name.
    for (const auto& [file, virus] : found_) names += (names.empty() ? "" : ", ") + file + " (" + virus + ")";
    prompter_.ShowWarning(LoadResText(kVirusCaptionText),
                          FormatInserts(kSeveralFound, {std::to_string(found_.size()), names}));
  }
  if (!notExamined_.empty()) {
    // Not a box: without a database every file of a large download would stop the user.
    const std::string reason = notExaminedReason_.empty() ? std::string("no reason was given") : notExaminedReason_;
    const std::string line = notExamined_.size() == 1
                                 ? FormatInserts(kOneNotExamined, {notExamined_.front(), reason})
                                 : FormatInserts(kSeveralNotExamined, {std::to_string(notExamined_.size()), reason});
    doc_.SetStatusText(line);
    if (CLogSink* log = doc_.LogSink()) {
      log->LogCategory(::LogCategory::Error);
      log->LogWrite(line + "\r\n");
    }
  }
  // Emptied so that the next command's notice does not name these files again.
  found_.clear();
  notExamined_.clear();
  notExaminedReason_.clear();
}

// The last step for a file, scanned or not. One fetched for the viewer is opened and gets no
// finished notice; a quiet one ends without any; the others go to the receiver with the result of
// their check.
void CSiteTransferReports::Finish(const FinishedFile& file, CheckResult result) {
  if (file.forViewer) {
    if (file.exists && !viewer_.Start(file.path)) {
      // With no viewer set it was the suite's own window that could not show the file.
      const std::string setting = CSettingTextViewer::Setting();
      const std::string viewer = NoViewerSet(setting) ? std::string("the text view window") : setting;
      prompter_.ShowWarning(std::string(kViewerCaption),
                            FormatInserts(ItemText(kCannotLaunchViewer), {viewer, NameOf(file.path)}));
    }
    return;
  }
  if (file.quiet) return;
  receiver_.OnTransferFinished(file.path, file.retrieved, file.imageShown, result, file.last);
}

// With a scan running, the callback waits in closeAfterScans_ and runs at the very end of
// ScanEnded, after the dialog and the report are done.
void CSiteTransferReports::CloseWhenScansEnd(std::function<void()> close) {
  if (!ScanRunning()) {
    close();
    return;
  }
  closeAfterScans_.push_back(std::move(close));
}
