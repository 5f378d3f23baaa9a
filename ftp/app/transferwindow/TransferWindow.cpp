/*
 * Runs one retrieve from login to close, driven by the engine's reports. StartRetrieve queues the
 * login and the transfer; TransferEvent, TransferProgress and FileDone then come in as the engine
 * works. FileDone puts files into finished_, and ProcessFinishedFiles takes them from the front,
 * pausing while a virus scan runs, so notices keep the order in which files finished. An open
 * error box, a running scan or a non-empty queue holds a posted close back through
 * closeRequested_. closing_ bars further failure reports and virus checks, while windowClosed_
 * means CloseWindow has run.
 */
#include "ftp/app/transferwindow/TransferWindow.h"

#include "framework/history/TransferNoticeMessage.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/ResText.h"
#include "ftp/app/log/MainCommLog.h"
#include "ftp/engine/transfer/ImageFeedHook.h"
#include "ftp/engine/sftp/SftpRequests.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "platform/virusscan/VirusScanner.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

// CommandDone does not look at the cookie, so a failed login and a failed retrieve end in the same
// message.
constexpr int32_t kLoginCookie = 1;
constexpr int32_t kRetrieveCookie = 2;
constexpr int kVirusFoundText = 70, kVirusCaptionText = 72;

// Takes the constructor's parameter because the base class needs a clock before services_ is
// initialised. The fallback is static, so the returned reference stays valid after the call.
const CTransferClock& ClockOf(const TransferWindowServices& services) {
  static const CSteadyTransferClock steady;
  return services.clock != nullptr ? *services.clock : steady;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// stat follows symbolic links, so a link to a regular file counts; a missing path, a folder or a
// failed call gives false.
bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

QString StatusName(EngineStatus status) {
  switch (status) {
    case EngineStatus::Connecting: return QObject::tr("Connecting");
    case EngineStatus::Idle: return QObject::tr("Connected");
    case EngineStatus::Disconnected: return QObject::tr("Not connected");
    case EngineStatus::Receiving: return QObject::tr("Receiving");
    case EngineStatus::Sending: return QObject::tr("Sending");
    case EngineStatus::Error: return QObject::tr("Error");
    case EngineStatus::Busy: return QObject::tr("Busy");
  }
  return {};
}

}  // namespace

CTransferWindow::CTransferWindow(const SiteSettings& site, bool quiet,
                                 TransferWindowServices services)
    : CTransferDialog(nullptr, tr("Retrieving..."), true, ClockOf(services)),
      site_(site),
      quiet_(quiet),
      services_(services),
      log_(new BkTrnLog(this, [this] { return site_; })),
      statusLabel_(new QLabel(this)) {
  statusLabel_->setTextFormat(Qt::PlainText);
  statusLabel_->setAccessibleName(tr("Connection"));
  log_->setAccessibleName(tr("Session log"));
  log_->setMinimumHeight(90);
  // The cast is unchecked: the base class has to install a QVBoxLayout with the button row as its
  // last item. With three items the label goes in at index 2 and the log, counted against four, at
  // index 3, which leaves the buttons last.
  auto* column = static_cast<QVBoxLayout*>(layout());
  // Above the button row: the connection's state, then its log.
  column->insertWidget(column->count() - 1, statusLabel_);
  column->insertWidget(column->count() - 1, log_, 1);
  resize(440, 360);
  Status(EngineStatus::Disconnected, 0);
  engine_.SetOwner(this);
  engine_.SetLogSink(log_);
  engine_.SetPrompter(services_.loginPrompter);
  engine_.SetCertificatePrompter(services_.certificatePrompter);
  CSftpRequests::Install(engine_);
  engine_.SetTlsMemory(&tlsMemory_);
}

CTransferWindow::~CTransferWindow() {
  // Dropping the ticket stops scan reports, and clearing the owner before the reset keeps the
  // engine from calling into a window that is being destroyed.
  scan_.reset();
  engine_.SetOwner(nullptr);
  engine_.Reset(false);
}

// Has to come before StartRetrieve, which puts the bare pointer into its request.
void CTransferWindow::SetImageFeed(std::unique_ptr<CImageFeedHook> feed) { imageFeed_ = std::move(feed); }

void CTransferWindow::StartRetrieve(const CNameList& remoteNames, const CNameList& localNames,
                                    int type) {
  ShowForTransfer();
  // TransferEvent compares this count with filesArrived_ to tell whether something is missing.
  filesAsked_ = remoteNames.Size();
  for (size_t i = 0; i < remoteNames.Size(); ++i) {
    if (const CNameList::Entry* entry = remoteNames.Get(i)) missingNames_.push_back(entry->name);
  }
  engine_.OpenSite(false, false, kLoginCookie);
  transfer::RetrieveRequest request;
  request.remoteNames.CopyNames(remoteNames);
  // The local names carry the listed sizes: copied entry by entry, with their data.
  request.localNames = CNameList(localNames.Size());
  for (size_t i = 0; i < localNames.Size(); ++i) {
    if (const CNameList::Entry* entry = localNames.Get(i)) {
      request.localNames->Store(i, entry->name, entry->attached);
    }
  }
  request.cookie = kRetrieveCookie;
  request.type = type;
  request.prompter = services_.transferPrompter;
  request.imageFeed = imageFeed_.get();
  // Queued behind the login; a fresh engine's queue always takes it.
  transfer::Retrieve(engine_, std::move(request));
}

QString CTransferWindow::StatusText() const { return statusLabel_->text(); }

// ShowFailure sets closing_ before it reports Error; that report still gets through unless the
// label already shows Error.
void CTransferWindow::Status(EngineStatus code, int) {
  // After a failure the window keeps showing the error, whatever the connection does next.
  if (closing_ && status_ == EngineStatus::Error) return;
  status_ = code;
  statusLabel_->setText(StatusName(code));
}

// An event without `start` marks the end. With 3 files asked for and 2 arrived it logs "1 of 3
// files could not be retrieved" and closes; with 1 asked for and none arrived the window stays
// open with the failure. After a cancel, missing files do not count as a failure.
void CTransferWindow::TransferEvent(const TransferEventInfo& event) {
  if (!event.start) {
    if (closing_) return;
    // A file refused or cut off is a failure the user has to see, not a quiet close.
    if (filesArrived_ < filesAsked_ && cancelCount_ == 0) {
      if (filesAsked_ == 1) {
        FailAfterTransfer();
        return;
      }
      // A list another program asked for goes on past a refused file, as the log shows; the
      // program that ran for it still ends with an error.
      failed_ = true;
      log_->LogCategory(::LogCategory::Error);
      log_->LogWrite(std::to_string(filesAsked_ - filesArrived_) + " of " + std::to_string(filesAsked_) +
                     " files could not be retrieved\r\n");
    }
    PostCloseRequest();
    return;
  }
  const bool retrieve = event.direction == 0;
  StartFile(event.expectedSize, event.localName, retrieve, quiet_);
  // From here on CommandDone and ConnectionLost no longer raise the failure that belongs to the
  // time before the first file.
  transferStarted_ = true;
}

// The return value carries the cancel to the engine: 0 until CancelPressed has counted a press, 1
// afterwards.
int CTransferWindow::TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t,
                                      std::string_view, std::string_view) {
  Report(expectedSize, bytesSoFar);
  return cancelCount_ != 0 ? 1 : 0;
}

void CTransferWindow::FileDone(std::string_view localName, bool retrieved, bool last, bool,
                               bool imageShown) {
  SetNormalTitle(retrieved ? tr("Receiving") : tr("Sending"));
  if (retrieved) ++filesArrived_;
  // The name is copied because the view belongs to the caller, while the entry may wait behind a
  // scan.
  finished_.push_back(FinishedFile{std::string(localName), retrieved, last, imageShown});
  ProcessFinishedFiles();
}

// One scan runs at a time. The file being scanned stays at the front until OnScanDone removes it,
// so the queue is not empty meanwhile and a close request waits. A file that needs no check
// completes at once with CheckResult::Clean.
void CTransferWindow::ProcessFinishedFiles() {
  while (!finished_.empty() && !scan_) {
    const FinishedFile file = finished_.front();
    if (NeedsVirusCheck(file) && services_.scanner != nullptr) {
      SetScanning(true);
      const std::string path = file.path;
      scan_ = services_.scanner->Scan(path, [this](const platform::ScanResult& result) {
        OnScanDone(result);
      });
      return;
    }
    finished_.pop_front();
    CheckResult result = CheckResult::Clean;
    // Reached with a file that needs a check only when there is no scanner; the made-up result
    // puts that reason in the log.
    if (NeedsVirusCheck(file)) {
      platform::ScanResult none;
      none.reason = "no virus scanner";
      result = ReportScanResult(file.path, none);
    }
    CompleteFile(file, result);
  }
  // Carries out a close that OnCloseRequest or CancelPressed had to put off, unless the error box
  // is still open; its finished handler then takes over.
  if (finished_.empty() && closeRequested_ && !errorBoxOpen_) CloseWindow();
}

// The setting is read on every call that gets past the first test, so a change applies to files
// still waiting in the queue.
bool CTransferWindow::NeedsVirusCheck(const FinishedFile& file) const {
  if (closing_ || !file.retrieved || !IsRegularFile(file.path)) return false;
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  return general.GetDword("ScanFiles") != 0;
}

// Relies on the front of the queue being the scanned file. Scanning is switched off before the
// queue moves on, because CancelPressed ignores the button while it is on.
void CTransferWindow::OnScanDone(const platform::ScanResult& scan) {
  // Safe inside the report: the ticket only stops later reports.
  scan_.reset();
  SetScanning(false);
  const FinishedFile file = finished_.front();
  finished_.pop_front();
  CompleteFile(file, ReportScanResult(file.path, scan));
  ProcessFinishedFiles();
}

CheckResult CTransferWindow::ReportScanResult(const std::string& path,
                                              const platform::ScanResult& scan) {
  switch (scan.verdict) {
    case platform::ScanVerdict::Clean:
      return CheckResult::Clean;
    case platform::ScanVerdict::Found:
      log_->LogCategory(::LogCategory::Error);
      log_->LogFormat("%s contains the virus %s", {path, scan.virusName});
      // Later finds in this window are still logged and still returned as Found; only the box is
      // held to one.
      if (!virusBoxShown_) ShowWarning(Q(FormatResText(kVirusFoundText, {path, scan.virusName})));
      virusBoxShown_ = true;
      return CheckResult::Found;
    case platform::ScanVerdict::NotExamined:
      break;
  }
  // The log and the requesting program's history say so; a box per file would stop the
  // user at every download while no database is installed.
  log_->LogCategory(::LogCategory::Error);
  log_->LogFormat("%s was not checked for viruses: %s", {path, scan.reason});
  return CheckResult::NotExamined;
}

// The last file asks for the close even when no notice is due, and after the notice has been
// tried.
void CTransferWindow::CompleteFile(const FinishedFile& file, CheckResult result) {
  if (requester_ != 0 && !quiet_ && IsRegularFile(file.path)) SendNotice(file, result);
  if (file.last) PostCloseRequest();
}

void CTransferWindow::SendNotice(const FinishedFile& file, CheckResult result) {
  TransferNotice notice;
  notice.kind = TransferNotice::Kind::Finished;
  notice.path = file.path;
  notice.last = file.last;
  notice.noLaunch = file.imageShown;
  notice.checkResult = result;
  notice.download = file.retrieved;
  const NoticeSent sent = SendTransferNotice(requester_, notice);
  if (sent == NoticeSent::Sent) return;
  log_->LogCategory(::LogCategory::Error);
  // The reason first: the log cuts long lines, and the path is the long part.
  log_->LogFormat(sent == NoticeSent::PathTooLong
                      ? "Path too long to tell the requesting program about: %s"
                      : "The requesting program does not answer; not told about: %s",
                  {file.path});
}

void CTransferWindow::ShowWarning(const QString& text) {
  // A window of its own: the transfer window may close before the user has read it.
  auto* box = new QMessageBox(QMessageBox::Warning, Q(LoadResText(kVirusCaptionText)), text,
                              QMessageBox::Ok);
  // The box has no parent to delete it, so it has to delete itself.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->show();
}

// Failures after the first file has started are left to TransferEvent, which counts what arrived.
void CTransferWindow::CommandDone(bool failed, int32_t) {
  if (failed && !transferStarted_ && cancelCount_ == 0) FailBeforeTransfer();
}

// Before the first file the loss is shown as a failure and the window stays. Later it is logged
// and a close is posted, which still lets files waiting in finished_ be worked through.
void CTransferWindow::ConnectionLost(const std::string&) {
  // This window has nobody to ask about reconnecting: the connection's work is over.
  engine_.Reset(true);
  if (!transferStarted_ && cancelCount_ == 0) {
    FailBeforeTransfer();
  } else if (!closing_) {
    log_->LogCategory(::LogCategory::Error);
    log_->LogWrite("Connection closed by remote site.\r\n");
    PostCloseRequest();
  }
}

// One broken login can be reported by both CommandDone and ConnectionLost; the closing_ test keeps
// the second from opening another box.
void CTransferWindow::FailBeforeTransfer() {
  if (closing_) return;
  ShowFailure(tr("An error occurred while trying to retrieve the file from %1, port %2")
                  .arg(Q(site_.hostName))
                  .arg(site_.port));
}

void CTransferWindow::FailAfterTransfer() {
  if (closing_) return;
  // The caller has made sure that one file was asked for, so the front name is that file.
  const QString name = Q(missingNames_.empty() ? std::string("The file") : missingNames_.front());
  ShowFailure(tr("%1 could not be retrieved from %2.").arg(name, Q(site_.hostName)) + "\n" +
              tr("The log in this window says why."));
}

// open() does not block, so the function returns with the box still up. Closing the box leaves the
// window and its log on screen until the user presses the button, now called Close, unless a close
// was requested meanwhile.
void CTransferWindow::ShowFailure(const QString& text) {
  closing_ = true;
  failed_ = true;
  Status(EngineStatus::Error, 0);
  log_->LogCategory(::LogCategory::Error);
  log_->LogWrite(text.toStdString() + "\r\n");
  CancelButton()->setText(tr("Close"));
  CancelButton()->setAccessibleName(tr("Close"));
  errorBoxOpen_ = true;
  auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  connect(box, &QMessageBox::finished, this, [this] {
    errorBoxOpen_ = false;
    if (closeRequested_) PostCloseRequest();
  });
  box->open();
  if (failureShown_) failureShown_(*this, text.toStdString());
}

// During a scan the press is ignored, and under an open error box it is remembered for later.
// Otherwise the window closes at once, without going through the event loop.
void CTransferWindow::CancelPressed() {
  if (IsScanning() || windowClosed_) return;
  if (errorBoxOpen_) {
    closeRequested_ = true;
    return;
  }
  if (!closing_) SetNormalTitle(tr("Attempting to abort transfer..."));
  // Counted before the engine is reset, so that a report arriving during the reset is taken for a
  // cancel, not a failure.
  ++cancelCount_;
  CloseWindow();
}

void CTransferWindow::PostCloseRequest() {
  // With `this` as context, Qt drops the call if the window is deleted first.
  QTimer::singleShot(0, this, [this] { OnCloseRequest(); });
}

// Several requests may be posted for one window; those that run after the close do nothing.
void CTransferWindow::OnCloseRequest() {
  if (windowClosed_) return;
  if (errorBoxOpen_ || scan_ || !finished_.empty()) {
    closeRequested_ = true;
    return;
  }
  CloseWindow();
}

// The flags are set first so that a nested call returns at once. Files still in the queue are
// dropped without a notice. The callback comes last because the owner gives the window up inside
// it.
void CTransferWindow::CloseWindow() {
  if (windowClosed_) return;
  windowClosed_ = true;
  closing_ = true;
  scan_.reset();
  finished_.clear();
  engine_.Reset(false);
  hide();
  if (closed_) closed_(*this);
}
