/*
 * Ties one FTP site together: its settings, the folder model the views show and the engine that
 * talks to the host. Commands change the settings and end in StartConnection, which opens the site
 * through the engine; the engine then reports back through the owner calls at the end, which feed
 * the model first and the listeners after it. Small port classes let the model and the engine
 * reach the document without knowing it. Requests carry integer cookies, which lead an answer back
 * to a model context or to a stored callback. Work that must not run inside an engine report is
 * posted to the message loop.
 */
#include "ftp/app/document/FtpDoc.h"

#include "framework/text/AsciiCase.h"
#include "framework/text/ResText.h"
#include "ftp/app/document/FtpDocTexts.h"
#include "ftp/app/document/SiteFile.h"
#include "ftp/app/options/FtpOptions.h"
#include "ftp/engine/security/SiteSecurityStore.h"
#include "ftp/engine/session/FolderHooks.h"
#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/sftp/SftpRequests.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "platform/loop/MessageLoop.h"
#include "platform/secrets/PasswordProtector.h"

#include <limits>

namespace {

constexpr std::size_t kMaxDescription = 255;
// The longest current folder a site file keeps as its initial folder.
constexpr std::size_t kSavedFolderLength = 511;

}  // namespace

// Shared by all documents. It starts as true because a document that does not go through
// AskForSite has nothing to choose, and CanCloseFrame asks its questions only while it is true.
bool CFtpDoc::siteChosen_ = true;

// Derives a title from the host name: "ftp.example.org" splits into ftp, example and org, the
// leading "ftp" is skipped, and the result is "Example". "files.example.org" gives "Files", and a
// bare "ftp" gives "Ftp" because there is no second label to take.
std::string DescriptionFromHost(std::string_view host) {
  std::vector<std::string_view> labels;
  for (std::size_t start = 0;;) {
    const std::size_t dot = host.find('.', start);
    // The label is stored before the end test, so even an empty host leaves one (empty) label and
    // front() below has an element.
    labels.push_back(host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  std::string_view label = labels.front();
  // The length test turns the prefix comparison into a full one, so "ftp2" is kept as a label of
  // its own.
  if (labels.size() > 1 && label.size() == 3 && StartsWithNoCase(label, "ftp")) label = labels[1];
  std::string description = CutUtf8(label, kMaxDescription);
  if (!description.empty()) description.front() = AsciiUpper(description.front());
  return description;
}

// The folder model's way to the engine.
class CFtpDoc::EnginePort final : public CFolderEnginePort {
 public:
  explicit EnginePort(CFtpDoc& doc) : doc_(doc) {}
  bool IsLoggedIn() const override { return doc_.engine_->IsConnected(); }
  std::optional<std::string> CurrentFolder() const override { return doc_.engine_->CurrentFolder(); }
  // When the engine answers 0, the context goes back to its pool here, or it would stay taken. A
  // null cookie travels as kNoCookie and has nothing to give back.
  void ListFolder(const std::optional<std::string>& folder, RequestContext* cookie) override {
    if (doc_.engine_->ListFolder(folder, cookie ? doc_.CookieFor(cookie) : kNoCookie) == 0 && cookie) {
      doc_.model_->Contexts().Release(cookie);
    }
  }
  void ChangeFolder(const std::string& folder) override { doc_.engine_->ChangeFolder(folder); }

 private:
  CFtpDoc& doc_;
};

// Forwards the model's reports to the views, and marks the site modified when a listing
// changed what its file keeps.
class CFtpDoc::ModelEvents final : public CFolderModelListener {
 public:
  // The listener is read from the document at each report, so views can attach or detach without
  // touching this object.
  explicit ModelEvents(CFtpDoc& doc) : doc_(doc) {}
  void TreeChanged() override {
    if (doc_.modelListener_) doc_.modelListener_->TreeChanged();
  }
  void FileListChanged() override {
    if (doc_.modelListener_) doc_.modelListener_->FileListChanged();
  }
  void ShownFolderChanged(NodeId folder) override {
    if (doc_.modelListener_) doc_.modelListener_->ShownFolderChanged(folder);
  }
  void MessagePaneChanged() override {
    if (doc_.modelListener_) doc_.modelListener_->MessagePaneChanged();
  }
  void DocumentModified() override {
    // The document is marked before the report goes on, so a listener that looks at its state
    // finds it modified.
    doc_.SetModified(2);
    if (doc_.modelListener_) doc_.modelListener_->DocumentModified();
  }

 private:
  CFtpDoc& doc_;
};

// What the engine's folder commands ask of the current host type's path rules.
class CFtpDoc::FolderHooks final : public CFolderHooks {
 public:
  explicit FolderHooks(CFtpDoc& doc) : doc_(doc) {}
  // The model learns of refused folders through LinkIsNotFolder; nothing to keep here.
  void FolderAboutToBeEntered(const std::string&) override {}
  void FolderInaccessible(const std::string&) override {}
  // Asks the model for its parser on each call, so the rules follow a change of host type. The
  // folder is rewritten in place.
  void AdjustReportedFolder(std::string& folder) override { doc_.model_->Parser().AdjustPwdPath(folder); }

 private:
  CFtpDoc& doc_;
};

namespace {

// Holds a reference to the document's prompter pointer, not a copy, because it is created before
// SetPrompter can run; a later change is seen at once. Without a prompter the answer is no.
class DocFolderPrompter final : public CFolderPrompter {
 public:
  explicit DocFolderPrompter(CFtpDocPrompter*& prompter) : prompter_(prompter) {}
  bool AskYesNo(const std::string& question) override { return prompter_ && prompter_->AskYesNo(question); }

 private:
  CFtpDocPrompter*& prompter_;
};

}  // namespace

CFtpDoc::CFtpDoc() : CFtpDoc(platform::CPasswordProtector::Default()) {}

// The order matters: the ports come first and merely store the reference to the document, the site
// is filled next because its host type selects the list parser, and the model is then built on
// both. The engine gets its owner, hooks and commands last, when what its reports reach exists.
CFtpDoc::CFtpDoc(platform::CPasswordProtector& protector)
    : COleBaseDoc(DocTemplateStrings::Parse(ftp_doc_text::kDocumentString), std::string(ftp_doc_text::kIdle),
                  kFtpSiteFileVersion),
      protector_(protector),
      enginePort_(std::make_unique<EnginePort>(*this)),
      modelEvents_(std::make_unique<ModelEvents>(*this)),
      folderHooks_(std::make_unique<FolderHooks>(*this)),
      folderPrompter_(std::make_unique<DocFolderPrompter>(prompter_)),
      engine_(std::make_unique<CFtpEngine>()) {
  site_ = FreshSite();
  model_ = std::make_unique<CFolderModel>(*enginePort_, selectionTimer_, *folderPrompter_,
                                          MakeListParser(site_.hostType));
  model_->SetListener(modelEvents_.get());
  SyncModelOptions();
  engine_->SetOwner(this);
  engine_->SetFolderHooks(folderHooks_.get());
  engine_->SetTlsMemory(&tlsMemory_);
  transfer::InstallListCommand(*engine_);
  CSftpRequests::Install(*engine_);
}

CFtpDoc::~CFtpDoc() {
  *alive_ = false;
  // With posted calls already switched off by the flag, the engine loses its owner before Reset,
  // so nothing reported there reaches a document being destroyed. It goes before the model and the
  // hooks, to which it leads.
  engine_->SetOwner(nullptr);
  engine_->Reset(false);
  engine_.reset();
  model_->SetListener(nullptr);
}

// ---- Attaching windows ----

void CFtpDoc::SetFtpListener(CFtpDocListener* listener) {
  ftpListener_ = listener;
  SetListener(listener);
}

void CFtpDoc::SetPrompter(CFtpDocPrompter* prompter) {
  prompter_ = prompter;
  SetDocumentPrompter(prompter);
}

void CFtpDoc::SetLogSink(CLogSink* sink) {
  // Kept here as well, because StartConnection hands the sink to the engine again on each
  // connection.
  logSink_ = sink;
  engine_->SetLogSink(sink);
}

void CFtpDoc::SetMainWindowVisible(bool visible) {
  // Has to be set before the session starts, since StartConnection returns early while the window
  // is hidden.
  mainWindowVisible_ = visible;
  StartSessionOnce(visible);
}

// ---- Small helpers ----

int32_t CFtpDoc::CookieFor(const RequestContext* context) {
  // Only the pools' contexts travel: their number is fixed, and so is the table.
  if (!context || !model_->Contexts().Resolve(context)) return kNoCookie;
  // The cookie is the table index plus one, so the first context gets 1 and 0 is never given out
  // here. A context seen before keeps its cookie, which stops the table from growing with each
  // request.
  for (std::size_t i = 0; i < cookieContexts_.size(); ++i) {
    if (cookieContexts_[i] == context) return static_cast<int32_t>(i + 1);
  }
  cookieContexts_.push_back(context);
  return static_cast<int32_t>(cookieContexts_.size());
}

RequestContext* CFtpDoc::ContextFor(int32_t cookie) {
  if (cookie < 1 || static_cast<std::size_t>(cookie) > cookieContexts_.size()) return nullptr;
  // The pool is asked again, because entries stay in the table after their context has been
  // released.
  return model_->Contexts().Resolve(cookieContexts_[cookie - 1]);
}

// Registers a callback that CommandDone runs once. The counter jumps back to kFirstOutcomeCookie
// on reaching the largest int32_t, so the increment cannot overflow.
int32_t CFtpDoc::CookieForOutcome(std::function<void(bool failed)> done) {
  if (nextOutcomeCookie_ == std::numeric_limits<int32_t>::max()) nextOutcomeCookie_ = kFirstOutcomeCookie;
  const int32_t cookie = nextOutcomeCookie_++;
  outcomes_[cookie] = std::move(done);
  return cookie;
}

// To be called after site_.hostType or the whole of site_ changes; otherwise the model would go on
// reading listings and paths by the old rules.
void CFtpDoc::MakeParser() {
  model_->SetHostType(site_.hostType);
  SyncModelOptions();
}

void CFtpDoc::SyncModelOptions() {
  FolderModelOptions options;
  options.autoRefreshDirty = site_.autoRefreshDirtyFolders;
  options.saveDirectoryInfo = site_.saveDirectoryInformation;
  options.keyboardSelectDelay = std::chrono::milliseconds(site_.keyboardSelectDelayMs);
  model_->SetOptions(options);
}

void CFtpDoc::Notices(const std::vector<std::string>& notices) {
  for (const std::string& notice : notices) {
    if (prompter_) prompter_->ShowNotice(notice);
  }
}

// Fills a site from the program's options and shows what went wrong there at once, so callers get
// plain settings.
SiteSettings CFtpDoc::FreshSite() {
  std::vector<std::string> notices;
  SiteSettings site = MakeSiteWithOptions(protector_, notices);
  Notices(notices);
  return site;
}

// The posted call may come due after the document is gone. The weak pointer covers a destroyed
// document and the flag one whose destructor has begun, so a call that captures `this` does not
// run in either case.
void CFtpDoc::Later(std::function<void()> call) {
  platform::PostCall([alive = std::weak_ptr<bool>(alive_), call = std::move(call)] {
    if (const auto token = alive.lock(); token && *token) call();
  });
}

// ---- Commands ----

SiteSettings CFtpDoc::FreshNewSite() {
  SiteSettings site = FreshSite();
  ApplyNewSiteSecurity(site);
  return site;
}

bool CFtpDoc::NewSite() {
  if (!prompter_) return false;
  // The dialog comes before DefineSite's question about unsaved changes, so cancelling it leaves
  // the current site and session as they were.
  const std::optional<SiteSettings> site = prompter_->AskNewSite(FreshNewSite());
  return site && DefineSite(*site);
}

void CFtpDoc::TakeSite(const SiteSettings& site) {
  site_ = site;
  // A host the user kept security options for keeps them, whatever the dialog started from.
  LoadSiteSecurity(site_);
  // A description the user typed stays; only an empty one is derived from the host.
  if (site_.siteDescription.empty()) site_.siteDescription = DescriptionFromHost(site_.hostName);
  MakeParser();
  SetPathName({});
  SetModified(1);
  if (ftpListener_) ftpListener_->SiteChanged();
}

// `site` must not refer to this document's own settings: ResetSession replaces them before
// TakeSite reads the argument. Refusing at the save question leaves everything unchanged.
bool CFtpDoc::DefineSite(const SiteSettings& site) {
  if (!SaveIfChanged()) return false;
  ResetSession(true);
  TakeSite(site);
  if (mainWindowVisible_) Connect(true);
  return true;
}

bool CFtpDoc::AskForSite() {
  // Stays false when the user cancels, so that CanCloseFrame lets the window go without asking
  // about a site nobody chose.
  siteChosen_ = false;
  if (!prompter_) return false;
  const std::optional<SiteSettings> site = prompter_->AskNewSite(FreshNewSite());
  if (!site) return false;
  TakeSite(*site);
  siteChosen_ = true;
  return true;
}

bool CFtpDoc::CloseSite() {
  if (!SaveIfChanged()) return false;
  ResetSession(true);
  return true;
}

void CFtpDoc::ApplyProperties(const SiteSettings& edited) {
  const SiteSettings before = site_;
  site_ = edited;
  SaveSiteSecurity(site_);
  SyncModelOptions();
  SetModified(2);
  UpdateTitle();
  if (ftpListener_) ftpListener_->SiteChanged();

  // Only the login in use counts: a changed user name matters when the edited site logs in by
  // name, but not when it is anonymous.
  const bool critical =
      before.anonymous != edited.anonymous || before.hostName != edited.hostName ||
      before.hostType != edited.hostType || before.tlsMode != edited.tlsMode ||
      (!edited.anonymous && (before.userName != edited.userName || before.password != edited.password)) ||
      (edited.anonymous &&
       (before.anonymousUserName != edited.anonymousUserName || before.anonymousPassword != edited.anonymousPassword));
  if (!critical || !mainWindowVisible_) return;
  if (prompter_ && prompter_->AskYesNo(std::string(ftp_doc_text::kCriticalValuesChanged))) {
    // Reconnecting keeps the file the site belongs to and the unsaved change.
    engine_->Disconnect(true);
    engine_->Reset(true);
    MakeParser();
    Connect(true);
  } else {
    // Even without a reconnection the host type may be new, so the parser has to follow it.
    MakeParser();
  }
}

void CFtpDoc::Stop() { engine_->Stop(); }

bool CFtpDoc::OpenSiteFile(const std::string& path) {
  if (!SaveIfChanged()) return false;
  const DocumentLoad load = OpenFile(path);
  if (!load.ok && prompter_) prompter_->ShowError(load.error);
  return load.ok;
}

bool CFtpDoc::OpenFromAddress(std::string_view address, const std::optional<std::string>& downloadFolder) {
  return OpenAddress(address, downloadFolder, true);
}

bool CFtpDoc::OpenAddress(std::string_view address, const std::optional<std::string>& downloadFolder,
                          bool newSite) {
  // The plan is made, and both refusals are dealt with, before ResetSession, so an address that
  // cannot be opened leaves the current session running.
  const ftp::AddressOpenPlan plan = ftp::PlanOpenFromAddress(address, FreshSite().downloadFolder, downloadFolder);
  if (plan.target == ftp::OpenTarget::Rejected) {
    if (prompter_) prompter_->ShowError("\"" + std::string(address) + "\" is not an address that can be opened.");
    return false;
  }
  if (plan.target == ftp::OpenTarget::File && !transferWindows_) {
    if (prompter_) prompter_->ShowError("Single files cannot be retrieved without a transfer window.");
    return false;
  }
  ResetSession(true);
  if (plan.downloadFolder) site_.downloadFolder = *plan.downloadFolder;
  site_.hostName = plan.host;
  site_.port = plan.port;
  site_.anonymous = plan.anonymous;
  if (!plan.anonymous) {
    site_.userName = plan.user;
    site_.password = plan.password;
  }
  site_.initialFolder = plan.initialFolder;
  // Later steps override earlier ones: defaults for new sites, then the options kept for this
  // host, then the scheme of the address. The host name must already be set when the kept options
  // are loaded.
  if (newSite) ApplyNewSiteSecurity(site_);
  LoadSiteSecurity(site_);
  // An sftp:// address says how to speak to the site, whatever was chosen for it before.
  if (plan.sftp) site_.tlsMode = TlsMode::Sftp;
  // A single file goes to a transfer window; this document does not connect.
  if (plan.target == ftp::OpenTarget::File) return RetrieveSingleFile(plan);
  MakeParser();
  SetPathName({});
  SetModified(1);
  if (ftpListener_) ftpListener_->SiteChanged();
  Connect(true);
  return true;
}

bool CFtpDoc::RetrieveSingleFile(const ftp::AddressOpenPlan& plan) {
  site_.transferType = plan.transferMode == ftp::TransferMode::Ascii ? TransferType::Ascii : TransferType::Binary;
  MakeParser();
  return transferWindows_->OpenRetrieveWindow(site_, CNameList::Of({plan.remoteName}), CNameList::Of({plan.localPath}),
                                              false, std::string(ftp_doc_text::kReceiving));
}

void CFtpDoc::Connect(bool clearViews) { StartConnection(clearViews, false); }

void CFtpDoc::StartConnection(bool clearViews, bool keepRetryCount) {
  // An automatic reconnection counts on: only the user's own connecting starts afresh.
  if (!keepRetryCount) retries_ = 0;
  // Both marks describe one connection, so they are cleared even when the checks below prevent it
  // from opening.
  model_->ClearListingRequested();
  fileTransferStarted_ = false;
  if (!mainWindowVisible_ || !IsOpen()) return;
  engine_->SetOwner(this);
  engine_->SetLogSink(logSink_);
  // Clearing is left out when a tree from a site file or from the lost connection should stay
  // visible.
  if (clearViews) model_->ClearForConnect();
  if (ftpListener_) ftpListener_->ResetLog();
  engine_->OpenSite(site_.hostType == HostType::AutoDetect, true, kNoCookie);
}

void CFtpDoc::ResetSession(bool resetSettings) {
  engine_->Disconnect(true);
  engine_->Reset(true);
  // The engine dropped its commands without a word, the goodbye among them, whose start
  // said busy: nothing they carried comes back, and the indicator says what is left.
  Status(EngineStatus::Disconnected, 1);
  // The callbacks are dropped without being run, so whoever registered one hears nothing after a
  // reset.
  outcomes_.clear();
  model_->Contexts().ReleaseAll();
  SetStatusProgress(0, 0);
  if (resetSettings) {
    site_ = FreshSite();
    MakeParser();
  }
  // The views are told last, after path, modified state and model are cleared, so they do not
  // redraw from the old site.
  if (ftpListener_) ftpListener_->ResetLog();
  SetPathName({});
  SetModified(0);
  model_->Clear();
  dragging_ = false;
  fileTransferStarted_ = false;
  if (ftpListener_) ftpListener_->SiteChanged();
}

// Transfers count in two ways: by busy transfer contexts, and by the engine's current or queued
// data commands. The second count applies only after a transfer with a file name has started,
// because listings use data connections too.
bool CFtpDoc::HasPendingTransfers() const {
  if (model_->Contexts().Busy(ContextKind::Transfer) > 0) return true;
  if (!fileTransferStarted_) return false;
  const CFtpCommand* current = engine_->Current();
  return (current && current->TypeId() == kTypeIdData) || engine_->IsQueued(kTypeIdData);
}

bool CFtpDoc::CanCloseFrame() {
  if (!siteChosen_) return true;
  if (dragging_) {
    if (prompter_) prompter_->ShowWarning(std::string(ftp_doc_text::kDragInProgress));
    return false;
  }
  // Without a prompter nobody can agree, so pending transfers then keep the window open.
  if (HasPendingTransfers() && !(prompter_ && prompter_->AskOkCancel(std::string(ftp_doc_text::kTransfersPending)))) {
    return false;
  }
  if (!SaveIfChanged()) return false;
  // The engine is reset only after all questions are answered, so a refusal leaves the session
  // running.
  engine_->Reset(true);
  model_->Clear();
  return true;
}

// ---- COleBaseDoc hooks ----

void CFtpDoc::StartSession() { Connect(true); }

void CFtpDoc::StopSession() {
  engine_->Disconnect(true);
  model_->Clear();
}

std::string CFtpDoc::GetAddress() const {
  ftp::SiteLocation location;
  location.host = site_.hostName;
  location.port = site_.port;
  location.anonymous = site_.anonymous;
  location.user = site_.userName;
  // With no current folder known, the address is built with an empty one. The password is not
  // passed on.
  location.currentFolder = engine_->CurrentFolder().value_or(std::string());
  location.pathSeparator = model_->Parser().PathSeparator();
  location.sftp = site_.tlsMode == TlsMode::Sftp;
  return ftp::BuildSiteAddress(location);
}

// ---- Reading and writing the site file ----

bool CFtpDoc::WriteDocument(std::string& out) {
  // Works on a copy, so that saving the shown folder as the initial folder does not alter the open
  // site. If no folder is shown or no path comes back, the initial folder stays as it was.
  SiteSettings stored = site_;
  if (const NodeId shown = model_->ShownFolder(); shown != kNoNode) {
    if (const std::optional<std::string> path = model_->Tree().FullPath(shown, kSavedFolderLength)) {
      stored.initialFolder = *path;
    }
  }
  std::vector<std::string> notices;
  out = WriteSiteFile(CurrentHeader(), stored, folderTreeShown_ ? &model_->Tree() : nullptr, protector_, notices);
  Notices(notices);
  // The site file has no room for these; they go with the host's entry in the settings store.
  SaveSiteSecurity(site_);
  return true;
}

DocumentLoad CFtpDoc::ReadDocument(std::string_view bytes) {
  std::vector<std::string> notices;
  // FreshSite supplies the starting values for the read. A failure returns before the session is
  // touched, so the open site survives it.
  const SiteFileRead read = ReadSiteFile(bytes, FreshSite(), protector_, notices);
  if (!read.ok) return {false, "The site file cannot be opened: " + read.error + "."};
  if (read.shortcut) {
    // A shortcut is a site file from before like any other: without a stored entry it stays plain.
    if (!OpenAddress(read.header.address, std::nullopt, false)) {
      return {false, "The shortcut's address cannot be opened."};
    }
    SetHeader(read.header);
    return {true, {}};
  }
  SetHeader(read.header);
  engine_->Disconnect(true);
  engine_->Reset(true);
  site_ = read.site;
  LoadSiteSecurity(site_);
  MakeParser();
  SetPathName({});
  SetModified(1);
  model_->Clear();
  if (read.hasTree) {
    // Has to follow the Clear above, which would otherwise empty the tree just loaded.
    std::size_t offset = read.treeOffset;
    model_->LoadTree(bytes, offset);
  }
  if (ftpListener_) ftpListener_->SiteChanged();
  Notices(notices);
  // Passes false so that the tree from the file is not cleared by the connection.
  Connect(false);
  return {true, {}};
}

// ---- CEngineOwner ----

void CFtpDoc::Status(EngineStatus code, int flag) {
  currentStatus_ = code;
  SetStatus(static_cast<int>(code), flag, kKeepStatusText, kKeepStatusValue, kKeepStatusValue);
}

void CFtpDoc::FolderChanged(const std::string& folder, bool changePending) {
  model_->FolderChanged(folder, changePending);
}

void CFtpDoc::LinkIsNotFolder(const std::string& name) { model_->LinkIsNotFolder(name); }

void CFtpDoc::ConnectionChanged(int state, const std::string& host) {
  // Any state other than 1 counts as disconnected. The model is updated first, so the listener
  // finds it current.
  model_->ConnectionChanged(state == 1, host);
  if (ftpListener_) ftpListener_->ConnectionChanged(state == 1, host);
}

void CFtpDoc::TransferEvent(const TransferEventInfo& event) {
  // Listings report their data connections too, without names.
  if (event.start && (!event.remoteName.empty() || !event.localName.empty())) fileTransferStarted_ = true;
  if (transferObserver_) transferObserver_->TransferEvent(event);
}

int CFtpDoc::TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie, std::string_view localName,
                              std::string_view remoteName) {
  // The observer's answer goes back to the engine unchanged; without an observer it is 0.
  return transferObserver_
             ? transferObserver_->TransferProgress(expectedSize, bytesSoFar, cookie, localName, remoteName)
             : 0;
}

void CFtpDoc::FileDone(std::string_view localName, bool retrieved, bool last, bool noPrompts, bool imageShown) {
  if (transferObserver_) transferObserver_->FileDone(localName, retrieved, last, noPrompts, imageShown);
}

void CFtpDoc::SetHostType(HostType type) {
  // The detected type replaces the stored one, so WriteDocument saves it, and once it is no longer
  // AutoDetect a reconnection opens the site without detection.
  site_.hostType = type;
  MakeParser();
}

void CFtpDoc::HostTypeFromSystem(const std::string& word) { SetHostType(HostTypeFromSystemWord(word)); }

void CFtpDoc::ListingData(const char* data, size_t length, int flags, int32_t cookie) {
  // Null data becomes an empty view whatever the length says, so a call that carries only flags
  // still reaches the model.
  model_->ListingData(std::string_view(data ? data : "", data ? length : 0), flags, ContextFor(cookie));
}

void CFtpDoc::CommandDone(bool failed, int32_t cookie) {
  // Stored callbacks are tried first; any other cookie is taken for a model context. The callback
  // is moved out and erased before it runs, because it may itself register an outcome or reset the
  // session, which changes the map.
  if (const auto outcome = outcomes_.find(cookie); outcome != outcomes_.end()) {
    std::function<void(bool)> done = std::move(outcome->second);
    outcomes_.erase(outcome);
    done(failed);
    return;
  }
  model_->CommandDone(failed, ContextFor(cookie));
}

void CFtpDoc::SessionNotice(const EngineNotice& notice) {
  if (notice.kind == EngineNotice::Kind::ClearTextPassword) {
    SetStatusText(notice.text);
    return;
  }
  // The user asked for it, and the log says what happened.
  if (notice.kind == EngineNotice::Kind::Stopped) return;
  // Only the first notice posts a call; those that follow before it runs join the same box. With
  // 15 waiting, the box shows 12 lines and "... and 3 more".
  const bool first = pendingNotices_.empty();
  pendingNotices_.push_back(notice.text);
  if (!first) return;
  // From the loop: the engine is inside a report, and a refused batch gives many notices.
  Later([this] {
    // A box has room for a screenful; the log keeps every line.
    constexpr std::size_t kMostLines = 12;
    std::string text;
    for (std::size_t i = 0; i < pendingNotices_.size() && i < kMostLines; ++i) {
      text += (text.empty() ? "" : "\n") + pendingNotices_[i];
    }
    if (pendingNotices_.size() > kMostLines) {
      text += "\n... and " + std::to_string(pendingNotices_.size() - kMostLines) + " more (see the session log).";
    }
    // Emptied before the box opens, so that a notice arriving while it is up counts as a first one
    // and posts its own call.
    pendingNotices_.clear();
    if (prompter_) prompter_->ShowWarning(text);
  });
}

void CFtpDoc::ConnectionLost(const std::string&) {
  engine_->Reset(true);
  // The question and the reconnection wait for the loop: the engine is inside a report.
  Later([this] {
    // Reconnects by itself only when no listing was requested on this connection. The count goes
    // up before the test: with loginRetries at 3 the first and second loss reconnect and the third
    // asks, while 0 or 1 asks at once. Saying yes goes through Connect, which sets the count back
    // to 0.
    if (!model_->ListingRequested()) {
      ++retries_;
      if (retries_ < site_.loginRetries) {
        StartConnection(false, true);
        return;
      }
    }
    if (prompter_ && prompter_->AskYesNo(std::string(ftp_doc_text::kConnectionClosed))) Connect(false);
  });
}
