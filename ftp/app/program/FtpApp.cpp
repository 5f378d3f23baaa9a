/*
 * Puts the running program together: the document, the main window with its tree, file list and
 * log, the prompters, and the listeners between them. StartProgram chooses among a plain start, a
 * site file, an address and another program's request; CreateMainWindow and CreateItemCommands
 * build the objects in order of dependence, and the destructor detaches them from the document
 * before they go. Commands travel through router_ along a chain that begins with the enabling
 * rules and ends at CFtpApp::OnCommand. The rules judge by Snapshot, which collects the present
 * state of document, engine and window.
 */
#include "ftp/app/program/FtpApp.h"

#include "framework/about/AboutBox.h"
#include "platform/secrets/PasswordProtector.h"
#include "framework/frame/ToolbarCustomizePage.h"
#include "framework/mail/SiteMail.h"
#include "framework/registration/ProgramRegistration.h"
#include "framework/sitebook/SiteBook.h"
#include "framework/history/TransferNoticeMessage.h"
#include "framework/messages/WindowMessages.h"
#include "framework/net/SocketErrorPrompter.h"
#include "framework/sharedcommands/SharedCommands.h"
#include "framework/ping/StartPing.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/ResText.h"
#include "framework/tips/TipDialog.h"
#include "ftp/app/address/FtpAddress.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/commands/MenuLayout.h"
#include "ftp/app/dragdrop/DragDrop.h"
#include "ftp/app/document/FtpDocTexts.h"
#include "ftp/app/frame/MainFrame.h"
#include "ftp/app/log/MainCommLog.h"
#include "ftp/app/logbroadcast/LogRefreshBroadcast.h"
#include "ftp/app/options/FtpOptions.h"
#include "ftp/app/optionsui/DocumentSheets.h"
#include "ftp/app/optionsui/OptionsSheet.h"
#include "ftp/app/optionsui/SiteGeneralPage.h"
#include "ftp/app/program/ProgramTexts.h"
#include "ftp/app/program/TestReport.h"
#include "ftp/app/frame/TransferNotices.h"
#include "ftp/app/sitecommands/ItemCommands.h"
#include "ftp/app/sitecommands/QtItemPrompter.h"
#include "ftp/app/sitecommands/SiteTransferReports.h"
#include "ftp/app/sitecommands/TextFileWindow.h"
#include "ftp/app/siteimportui/SiteListCommands.h"
#include "ftp/app/transferhost/ProgramTransfers.h"
#include "ftp/app/transferui/SiteTransferDialog.h"
#include "ftp/app/views/DList.h"
#include "ftp/app/views/DLView.h"
#include "ftp/app/views/FLView.h"
#include "ftp/app/views/FolderViewsListener.h"
#include "platform/mail/MailClient.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QWhatsThis>

#include <cstdio>

using namespace ftpcmd;

namespace {

constexpr int kToolbarResource = 128;
constexpr const char* kProgramTitle = "FTP";

DocumentFileType SiteFileType(const CFtpDoc& doc) {
  return {doc.Strings()[DocTemplateStrings::kFilterName], doc.Strings()[DocTemplateStrings::kFilterExt]};
}

ProgramIdentity Identity() {
  return FtpProgramIdentity(QCoreApplication::applicationFilePath().toStdString());
}

// What the desktop passes for a double-clicked site file ("Exec=ftp -- %u") is a file: URL.
bool IsFileUrl(const std::string& argument) {
  return QString::fromStdString(argument).startsWith(QStringLiteral("file:"), Qt::CaseInsensitive);
}

}  // namespace

// The document's commands: New, Close, Save, Save As, site Properties, Stop, Refresh, and
// those it passes to the file list.
class CFtpApp::DocumentCommands final : public CCommandTarget {
 public:
  explicit DocumentCommands(CFtpApp& app) : app_(app) {}
  bool OnCommand(int id) override {
    CFtpDoc& doc = *app_.doc_;
    // The file list's look and selection are the document's commands whichever pane has
    // the focus.
    if (ViewModeOf(id) >= 0 || SortColumnOf(id) >= 0 || id == kViewAutoArrange || id == kEditSelectAll ||
        id == kEditInvertSelection) {
      // The list's answer is returned as it is, so these ids never reach the switch below.
      return app_.list_->OnCommand(id);
    }
    switch (id) {
      case kFileNew: doc.NewSite(); return true;
      case kFileClose: doc.CloseSite(); return true;
      case kFileSave: doc.Save(); return true;
      case kFileSaveAs: doc.SaveAs(); return true;
      case kFileSend: app_.SendSite(); return true;
      // Printing and its preview act on the session log, not on the pane that has the focus.
      case kFilePrint: app_.log_->Run(framework::CTextView::kPrint); return true;
      case kFilePrintPreview: app_.log_->Run(framework::CTextView::kPrintPreview); return true;
      case kStop: doc.Stop(); return true;
      case kViewRefresh: doc.Model().Refresh(); return true;
      case kFileSiteProperties: {
        // The sheet writes into this copy, so cancelling leaves the document's settings as they
        // were. On OK the document receives the whole copy at once through ApplyProperties.
        SiteSettings copy = doc.Site();
        ftp_options::CSitePropertiesSheet sheet(copy, app_.frame_.get());
        if (sheet.DoModal() == QDialog::Accepted) doc.ApplyProperties(copy);
        return true;
      }
      default: return false;
    }
  }
  // No state is given here: enabling is judged by the rules at the head of the router's chain.
  bool OnUpdateCommand(int, CommandUi&) override { return false; }

 private:
  CFtpApp& app_;
};

// The commands on remote files and folders.
class CFtpApp::ItemTarget final : public CCommandTarget {
 public:
  explicit ItemTarget(CFtpApp& app) : app_(app) {}
  bool OnCommand(int id) override {
    // Needs CreateItemCommands to have run. It creates this target after the item commands, and
    // the destructor drops the target before them.
    CItemCommands& items = *app_.itemCommands_;
    switch (id) {
      // The flag is what separates plain Retrieve from Retrieve As; both run the same method.
      case kItemRetrieveFile: items.Retrieve(false); return true;
      case kItemRetrieveAs: items.Retrieve(true); return true;
      case kItemViewTextFile: items.ViewTextFile(); return true;
      case kItemSendFile: items.SendFiles(); return true;
      case kEditDelete: items.DeleteSelection(); return true;
      case kItemCreateFolder: items.CreateFolder(); return true;
      case kItemChangeFolder: items.ChangeFolder(); return true;
      case kItemSystemCommand: items.SystemCommand(); return true;
      case kItemProperties: items.ShowProperties(); return true;
      case kItemUpOneLevel: app_.UpOneLevel(); return true;
      case kEditCopy: app_.dragDrop_->Copy(); return true;
      case kEditPaste: app_.dragDrop_->Paste(); return true;
      default: return false;
    }
  }
  bool OnUpdateCommand(int, CommandUi&) override { return false; }

 private:
  CFtpApp& app_;
};

// The session log as the focused view: it copies, selects and searches its own text.
class CFtpApp::LogCommands final : public CCommandTarget {
 public:
  // Handed to the frame as the log pane's target. The active view stands ahead of
  // documentCommands_ in the chain, so with the log active Select All can be taken here before
  // DocumentCommands passes it to the file list.
  explicit LogCommands(MainCommLog& log) : log_(log) {}
  bool OnCommand(int id) override {
    switch (id) {
      case kEditCopy: log_.Copy(); return true;
      case kEditSelectAll: log_.SelectAll(); return true;
      case kEditInvertSelection: log_.InvertSelection(); return true;
      case kEditFind: log_.Find(); return true;
      case kEditFindNext: log_.FindNext(); return true;
      default: return false;
    }
  }
  bool OnUpdateCommand(int, CommandUi&) override { return false; }

 private:
  MainCommLog& log_;
};

// The folder model's reports go to the views, and to the test report when one is asked for.
class CFtpApp::ViewEvents final : public CFolderModelListener {
 public:
  ViewEvents(CFolderViewsListener& views, CFtpDoc& doc) : views_(views), doc_(doc) {}
  void TreeChanged() override { views_.TreeChanged(); }
  void FileListChanged() override {
    views_.FileListChanged();
    // Reported after the views have been told, so the list on screen is brought up to date first.
    report_.FileListShown(doc_.Model());
  }
  void ShownFolderChanged(NodeId folder) override { views_.ShownFolderChanged(folder); }
  void MessagePaneChanged() override { views_.MessagePaneChanged(); }
  void DocumentModified() override { views_.DocumentModified(); }

 private:
  CFolderViewsListener& views_;
  CFtpDoc& doc_;
  CTestReport report_;
};

// What the document tells the window: title, status line, log resets, recent files.
class CFtpApp::DocumentEvents final : public CFtpDocListener {
 public:
  explicit DocumentEvents(CFtpApp& app) : app_(app) {}
  void StatusChanged(const StatusLine& shown) override {
    CMainFrame* frame = app_.frame_.get();
    if (frame == nullptr) return;
    frame->StatusBar()->SetStatus(std::string(), shown.range, shown.position, shown.animation, shown.overlay);
    frame->ShowMessage(shown.text);
  }
  void TitleChanged(const std::string& title) override {
    if (app_.frame_) app_.frame_->setWindowTitle(QString::fromStdString(title));
  }
  void AddToRecentFiles(const std::string& path) override { app_.recent_.Add(path); }
  void DocumentSaved(const std::string& path) override {
    AnnounceSavedSite(path, *app_.doc_, Identity().classId);
  }
  void ResetLog() override {
    if (app_.log_) app_.log_->Reset();
  }

 private:
  CFtpApp& app_;
};

CFtpApp::CFtpApp()
    : CBaseApp(kProgramTitle),
      // The first link of the chain: the enabling rule over a fresh snapshot of the program.
      rules_(std::make_unique<CCommandRules>([this] { return Snapshot(); })),
      router_([this] {
        // The list is built anew on each call, because the frame and the targets do not exist yet
        // when the constructor runs and the active view can change. The order decides who gets a
        // command first: rules, frame, active view, document, remote items, and finally the
        // program itself.
        return std::vector<CCommandTarget*>{rules_.get(), static_cast<CCommandTarget*>(frame_.get()),
                                            frame_ ? frame_->ActiveView() : nullptr, documentCommands_.get(),
                                            itemTarget_.get(), this};
      }) {
  SetTipSource(TipSource{ftp_program_text::kFirstTip, {}, {}});
  SetMainResourceId(kToolbarResource);
}

CFtpApp::~CFtpApp() {
  // The prompter was registered outside this object but is one of its members, so the registration
  // must end before the member does.
  SetSocketErrorPrompter(nullptr);
  // The views and the log refer to the document's model and engine.
  if (doc_) {
    // The document holds plain pointers to these objects and outlives several of them here. The
    // observer, for one, belongs to dragDrop_, which is destroyed a few lines below. doc_ is null
    // when the program ran without a main window.
    doc_->SetTransferObserver(nullptr);
    doc_->SetModelListener(nullptr);
    doc_->SetLogSink(nullptr);
    doc_->SetFtpListener(nullptr);
    // The prompters go before the document does.
    doc_->SetPrompter(nullptr);
    doc_->SetLoginPrompter(nullptr);
    doc_->Engine().SetCertificatePrompter(nullptr);
    doc_->SetTransferWindowHost(nullptr);
  }
  itemTarget_.reset();
  // Goes before reports_ and itemCommands_, since it was built on references to both.
  dragDrop_.reset();
  reports_.reset();
  itemCommands_.reset();
  // Its receiver comes from the frame's Notices(), so it has to go before the frame.
  noticeListener_.reset();
  // The document is still alive at this point, which the views need because they were made over
  // its model.
  frame_.reset();
  RemoveMailFolders();
}

void CFtpApp::RegisterServer(const std::string&) { RegisterProgram(Identity(), Arguments().registerServer); }

void CFtpApp::UnregisterServer() { UnregisterProgram(Identity()); }

void CFtpApp::GetToolbarInfo(int& toolbarResource, std::vector<int>& commands) const {
  toolbarResource = kToolbarResource;
  commands.assign(ToolbarButtonCommands().begin(), ToolbarButtonCommands().end());
}

void CFtpApp::AddDefaultToolbars() {
  if (Toolbars() == nullptr) return;
  Toolbars()->AddToolBar(LoadResText(FtpProgramTexts(), ftp_program_text::kMainToolbar),
                         DefaultToolbarCommands());
}

// A word that parses is kept in mapFile_, which hides the main window at the start and sends
// StartProgram down the request path. A word that does not parse leaves an earlier result in
// place.
void CFtpApp::OnUnknownSwitch(const std::string& word) {
  // A word that is not a whole request is ignored, as every other unknown switch.
  if (auto numbers = mapfile::ParseMapFileSwitch(word)) mapFile_ = numbers;
}

// The order of the tests matters: opening as a site file always shows the window, even beside a
// request, and an empty argument shows it too. Otherwise the address is planned just to learn
// whether it names a single file; nothing is opened here.
bool CFtpApp::StartsHidden() const {
  if (OpenAsFile()) return false;
  // Another program's request, and a single file named on the command line, are retrieved
  // in windows of their own.
  if (mapFile_) return true;
  if (Argument().empty()) return false;
  return ftp::PlanOpenFromAddress(Argument(), "", std::nullopt).target == ftp::OpenTarget::File;
}

bool CFtpApp::StartProgram() {
  recent_.Load();
  ChooseRunMode(LoadResText(FtpProgramTexts(), ftp_program_text::kBrowseVerb));
  // Decided by the run mode chosen above. Returning true reports success although neither a
  // document nor a frame was made, which is why other methods test doc_ and frame_ for null.
  if (NoMainWindow()) return true;
  SweepStaleMailFolders();
  mailAvailable_ = platform::IsMailAvailable();
  if (!CreateMainWindow(StartsHidden())) {
    // The unfinished frame is dropped before the failure is reported, so HasMainWindow() already
    // answers false by then.
    frame_.reset();
    ReportNoMainWindow();
    return false;
  }
  // A request of another program comes before the argument, unless the argument is to be opened as
  // a site file.
  if (mapFile_ && !OpenAsFile()) return StartRequestedTransfers();
  // A hidden start has no window for the user to close, so the end of the last transfer window
  // must end the program. This is arranged before the address is opened.
  if (StartsHidden()) EndWithTransfers();
  if (Argument().empty()) return true;
  if (IsFileUrl(Argument())) {
    doc_->OpenSiteFile(QUrl(QString::fromStdString(Argument())).toLocalFile().toStdString());
    return true;
  }
  if (OpenAsFile()) {
    doc_->OpenSiteFile(Argument());
    return true;
  }
  return doc_->OpenFromAddress(Argument());
}

bool CFtpApp::StartRequestedTransfers() {
  std::string error;
  // mapFile_ is dereferenced without a test because StartProgram calls this only when it is set. A
  // request that cannot be used is told on stderr and makes the start fail.
  if (!transfers_->StartRequest(*mapFile_, error)) {
    std::fprintf(stderr, "ftp: the request of another program cannot be used: %s\n", error.c_str());
    return false;
  }
  const mapfile::Request& request = *transfers_->Request();
  // For a list of files no address is opened in the document; the program just stays until the
  // last transfer window is done.
  if (request.IsFileList()) {
    EndWithTransfers();
    return true;
  }
  // Stays nullopt when the request names no folder, so "none given" is not passed on as an empty
  // path. The same value goes to the plan and to the opening below, so both work from equal input.
  std::optional<std::string> folder;
  if (!request.downloadFolder.empty()) folder = request.downloadFolder;
  if (ftp::PlanOpenFromAddress(request.address, "", folder).target == ftp::OpenTarget::File) {
    EndWithTransfers();
  } else {
    // A site or folder is browsed, and that needs the window.
    frame_->show();
    // CreateMainWindow told the document that the window was hidden, so showing it now has to be
    // reported as well. EndWithTransfers is left out on this branch: the user's closing of the
    // window ends the browsing.
    doc_->SetMainWindowVisible(true);
  }
  return doc_->OpenFromAddress(request.address, folder);
}

void CFtpApp::EndWithTransfers() {
  transfers_->EndProgramWithLastWindow([this](bool failed) {
    // Tested when the last transfer window ends, not when this is set up, as the main window may
    // have been shown meanwhile. A visible one is closed the usual way, through
    // CanCloseMainWindow; otherwise the exit code tells the result, 1 for a failure and 0 for
    // success.
    if (frame_ && frame_->isVisible()) {
      frame_->close();
    } else {
      // A file that did not arrive is the program's failure: a script that started it learns so.
      QCoreApplication::exit(failed ? 1 : 0);
    }
  });
}

void CFtpApp::RefreshLogs() {
  // Refreshes this program's logs directly, then tells other running programs, whose logRefresh_
  // listener reloads the options. messages_ must exist, so CreateMainWindow has to come first.
  MainCommLog::RefreshAll();
  BroadcastLogRefresh(*messages_);
}

bool CFtpApp::CreateMainWindow(bool startHidden) {
  // Made first, because the views below take its model in their constructors and the listeners
  // refer to it.
  doc_ = std::make_unique<CFtpDoc>();
  frame_ = std::make_unique<CMainFrame>(*this);
  frame_->SetHelpHome(QStringLiteral("ftp.html"));
  messages_ = std::make_unique<CWindowMessages>();
  // Runs when a log refresh is broadcast: the stored options are read into the document's site
  // before the document is told, so it acts on the new values.
  logRefresh_ = std::make_unique<CLogRefreshListener>(*messages_, [this] {
    LoadOptions(*doc_->GetSite());
    doc_->OptionsEdited();
  });
  // Transfer windows of other programs report to this window as the own ones do.
  noticeListener_ = std::make_unique<CTransferNoticeListener>(*messages_, frame_->Notices().Receiver());
  // Takes the addresses of the two prompters, which are members and already exist; they get the
  // frame as parent further down.
  transfers_ = std::make_unique<CProgramTransfers>(frame_.get(), messages_->Id(), &loginPrompter_,
                                                   &certificatePrompter_);
  doc_->SetTransferWindowHost(transfers_.get());
  CMainFrame& frame = *frame_;
  // The log asks for the site through this function, so it sees the settings as they are at each
  // call and not as they were at construction.
  log_ = new MainCommLog(nullptr, [this] { return doc_->Site(); });
  tree_ = new DLView(doc_->Model());
  list_ = new FLView(doc_->Model());
  tree_->SetFileListView(list_);
  // The three calls form a ring. The first argument runs tree, list, log and back to tree; the
  // second runs the other way round.
  tree_->SetNeighbours(list_, log_);
  list_->SetNeighbours(log_, tree_);
  log_->SetNeighbours(tree_, list_);
  tree_->SetCommandSink(&router_);
  list_->SetCommandSink(&router_);
  // Everything after this relies on the three panes being in place; false makes StartProgram give
  // up the window.
  if (!frame.CreateClient(tree_, list_, log_)) return false;

  logCommands_ = std::make_unique<LogCommands>(*log_);
  documentCommands_ = std::make_unique<DocumentCommands>(*this);
  frame.SetCommandSink(&router_);
  // The log pane is represented by its command target and not by the view itself, unlike the tree
  // and the list.
  frame.SetPaneTargets(tree_, list_, logCommands_.get());
  frame.SetRecentFiles([this] { return recent_.Files(); });
  frame.SetCloseCheck([this] { return CanCloseMainWindow(); });

  viewsListener_ = std::make_unique<CFolderViewsListener>(*tree_, *list_);
  // Keeps a reference to viewsListener_, which therefore has to be created first.
  viewEvents_ = std::make_unique<ViewEvents>(*viewsListener_, *doc_);
  documentEvents_ = std::make_unique<DocumentEvents>(*this);
  files_ = std::make_unique<CQtFileNamePrompter>(&frame, SiteBookFolder(), RecordPickedSite);
  // Built on *files_, so the file name prompter must exist before it.
  docPrompter_ = std::make_unique<CQtFtpDocPrompter>(&frame, SiteFileType(*doc_), *files_,
                                                     platform::CPasswordProtector::Default());
  loginPrompter_.SetParent(&frame);
  socketPrompter_.SetParent(&frame);
  certificatePrompter_.SetParent(&frame);
  // The retry box of a connection that failed offers Ping for the host.
  socketPrompter_.SetPingOpener([this](const std::string& host) {
    framework::StartPing(frame_.get(), host, false);
  });
  SetSocketErrorPrompter(&socketPrompter_);

  // The document is connected only now that the objects behind these pointers exist. The
  // destructor clears the same set again.
  doc_->SetModelListener(viewEvents_.get());
  doc_->SetFtpListener(documentEvents_.get());
  doc_->SetPrompter(docPrompter_.get());
  doc_->SetLoginPrompter(&loginPrompter_);
  doc_->Engine().SetCertificatePrompter(&certificatePrompter_);
  doc_->SetLogSink(log_);
  CreateItemCommands();

  // Runs for a hidden start too, so a frame shown later by StartRequestedTransfers has already
  // been placed. The returned state is used only when the window is shown here.
  int show = frame.PlaceWindow(static_cast<int>(ShowState::kNormal));
  doc_->UpdateTitle();
  // The present title and status are passed on by hand, so the window starts with them and need
  // not wait for the next change.
  documentEvents_->TitleChanged(doc_->Title());
  documentEvents_->StatusChanged(doc_->ShownStatus());
  if (!startHidden) {
    if (show == static_cast<int>(ShowState::kMaximized)) {
      frame.showMaximized();
    } else {
      frame.show();
    }
    tree_->setFocus();
  }
  doc_->SetMainWindowVisible(!startHidden);
  return true;
}

void CFtpApp::CreateItemCommands() {
  CMainFrame& frame = *frame_;
  // The order below follows the references: the dialog needs the clock and the item prompter, the
  // reports need the dialog and the viewer, and drag and drop needs the item commands and the
  // reports.
  clock_ = std::make_unique<CSteadyTransferClock>();
  itemPrompter_ = std::make_unique<CQtItemPrompter>(&frame);
  transferPrompter_ = std::make_unique<CQtTransferPrompter>(&frame);
  textWindows_ = std::make_unique<CTextWindowOpener>(&frame);
  viewer_ = std::make_unique<CSettingTextViewer>(*textWindows_);
  // A second Cancel during one file ends the session, settings and all.
  transferDialog_ = new CSiteTransferDialog(&frame, *clock_, *itemPrompter_, [this] {
    if (doc_) doc_->ResetSession(true);
    // The dropped transfer never reports its end.
    transferDialog_->EndOfCommand();
  });
  itemCommands_ = std::make_unique<CItemCommands>(*doc_, *itemPrompter_);
  itemCommands_->SetProgressDialog(transferDialog_);
  itemCommands_->SetTransferPrompter(transferPrompter_.get());
  reports_ = std::make_unique<CSiteTransferReports>(*doc_, transferDialog_, frame.Notices().Receiver(), *viewer_,
                                                    *itemPrompter_);
  dragDrop_ = std::make_unique<CDragDrop>(
      CDragDrop::Parts{*doc_, *itemCommands_, *reports_, transferDialog_, transferPrompter_.get()});
  dragDrop_->AttachViews(*tree_->Tree(), *list_->ListCtrl());
  // The observer is part of dragDrop_, so the document must let go of it before dragDrop_ is
  // destroyed, as the destructor does.
  doc_->SetTransferObserver(&dragDrop_->TransferObserver());
  itemTarget_ = std::make_unique<ItemTarget>(*this);
  tree_->SetFolderDeleter([this](NodeId folder) { DeleteTreeFolder(folder); });
}

bool CFtpApp::CanCloseMainWindow() {
  // A virus check that runs finishes first; the window closes when it has.
  if (reports_ && reports_->ScanRunning()) {
    // The close is refused for now and repeated when the scans end. That second close() comes
    // through this check again, so the document is still asked whether it can close.
    reports_->CloseWhenScansEnd([this] {
      if (frame_) frame_->close();
    });
    return false;
  }
  return doc_->CanCloseFrame();
}

void CFtpApp::DeleteTreeFolder(NodeId folder) {
  FtpCommandState state = Snapshot();
  // Snapshot reports the pane that really has the focus; it is replaced so that the delete rule
  // judges the command as one given in the tree. With no rule result, or a disabled one, nothing
  // is deleted.
  state.focus = FocusPane::kTree;
  const std::optional<CommandUi> ui = EnableCommand(kEditDelete, state);
  if (ui && ui->enabled) itemCommands_->DeleteTreeFolder(folder);
}

void CFtpApp::UpOneLevel() {
  const TreeItem* item = doc_->Model().Tree().Item(tree_->SelectedFolder());
  // Stops where there is no level to go up to: nothing selected, no parent, or a parent at root
  // level. Snapshot sets treeParentIsHost by the same two tests on the parent.
  if (!item || item->parent == kNoNode || doc_->Model().Tree().IsRootLevel(item->parent)) return;
  // Chosen as the user would choose it, so that its listing follows the usual rules.
  if (QTreeWidgetItem* parent = tree_->Tree()->ItemOf(item->parent)) tree_->Tree()->setCurrentItem(parent);
}

void CFtpApp::SetDocPrompter(CFtpDocPrompter* prompter) {
  // Null brings back the program's own prompter, so a caller that set another one can undo it
  // without knowing the original.
  doc_->SetPrompter(prompter != nullptr ? prompter : docPrompter_.get());
}

bool CFtpApp::HasMainWindow() const { return frame_ != nullptr; }
bool CFtpApp::MainWindowVisible() const { return frame_ && frame_->isVisible(); }
void CFtpApp::RepaintMainWindow() {
  if (frame_) frame_->repaint();
}

void CFtpApp::ShowTip() {
  std::string product = doc_ ? doc_->Strings()[DocTemplateStrings::kWindowTitle] : std::string("Orbelink FTP");
  CTipDialog dialog(Tips(), FtpProgramTexts(), product, frame_.get());
  dialog.Run();
}

FtpCommandState CFtpApp::Snapshot() const {
  FtpCommandState s;
  // Without a document or frame the default state is returned; this can happen because the rules
  // exist from construction on, before the window.
  if (!doc_ || !frame_) return s;
  const CFtpDoc& doc = *doc_;
  const CFolderModel& model = doc.Model();
  s.siteOpen = doc.IsOpen();
  // Each of these flags requires the one before: connected implies siteOpen, and ready implies
  // connected.
  s.connected = s.siteOpen && doc_->Engine().IsConnected();
  s.ready = s.connected && model.ListingRequested();
  // When the shown folder yields no path, s.current keeps its default and the engine is not asked.
  if (std::optional<std::string> shown = model.Tree().FullPath(model.ShownFolder(), 1024)) {
    s.current = doc_->Engine().IsCurrentFolder(*shown);
  }
  s.engineBusy = doc.CanStop();
  s.focus = frame_->FocusedPane();
  NodeId selected = tree_->SelectedFolder();
  s.treeItemSelected = selected != kNoNode;
  if (const TreeItem* item = model.Tree().Item(selected)) {
    s.treeParentIsHost = item->parent == kNoNode || model.Tree().IsRootLevel(item->parent);
  }
  s.selectedFiles = list_->SelectedFileCount();
  s.selectedFolders = list_->SelectedFolderCount();
  // What the log can do stands for what it holds: Copy is possible with a selection, Print with
  // any text.
  s.logHasSelection = log_->CanRun(framework::CTextView::kCopy);
  s.logHasText = log_->CanRun(framework::CTextView::kPrint);
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  // The clipboard may have no data object at all, so the pointer is tested before its contents.
  s.clipboardHasFiles = clip != nullptr && clip->hasUrls();
  s.dragInProgress = dragDrop_ && dragDrop_->Busy();
  s.toolbarsVisible = frame_->Toolbars().AreBarsVisible();
  // isHidden() tells whether the bar itself was switched off. isVisible() would also be false
  // while the whole window is not shown.
  s.statusBarVisible = !frame_->statusBar()->isHidden();
  s.wizardOn = GetProfileInt("Settings", "Wizard", 0) != 0;
  s.viewMode = static_cast<int>(list_->ViewMode());
  s.autoArrange = list_->AutoArrange();
  s.transferType = doc.Site().transferType == TransferType::Ascii ? 0 : 1;
  // Looked up once in StartProgram, so a mail program installed later is noticed at the next
  // start.
  s.mailAvailable = mailAvailable_;
  return s;
}

bool CFtpApp::OnCommand(int id) {
  if (IsRecentFileCommand(id)) {
    // Recent file ids are consecutive, so the distance from the first is the list index:
    // kFileMruFirst + 2 opens entry 2, the third one.
    OpenRecentFile(id - kFileMruFirst);
    return true;
  }
  switch (id) {
    case kFileOpen: OpenSiteFromPrompt(); return true;
    case kFileImportSites: siteimport::ImportSites(frame_.get(), Identity().classId); return true;
    case kFileExportSites: siteimport::ExportSites(frame_.get()); return true;
    case kAppAbout: ShowAbout(); return true;
    case kTipOfTheDay: ShowTip(); return true;
    case kUseConnectWizard:
      // Switches the stored value: 0 or a missing entry becomes 1, and any other number becomes 0.
      WriteProfileInt("Settings", "Wizard", GetProfileInt("Settings", "Wizard", 0) != 0 ? 0 : 1);
      return true;
    case kHelpTopics: frame_->ShowHelpTopics(); return true;
    case kSuiteHelpTopics: frame_->ShowSuiteHelpTopics(); return true;
    case kContextHelp: QWhatsThis::enterWhatsThisMode(); return true;
    case kSetupOptions: ShowOptions(); return true;
    case kToolsPingSite: framework::StartPing(frame_.get(), std::string(), true); return true;
    case kToolsOpenDownloadFolder:
      OpenDownloadFolder();
      return true;
    case kSetupUpgrade: {
      platform::DetachedProcessLauncher launcher;
      StartUpgrade(launcher, [this](const std::string& why) { docPrompter_->ShowError(why); });
      return true;
    }
    default: return false;
  }
}

void CFtpApp::SendSite() {
  // The mail program may answer after the window has gone.
  MailSite(*doc_, {Identity().classId, "Site.FTP"}, [this, frame = QPointer<CMainFrame>(frame_.get())](
                                                         const std::string& error) {
    if (!error.empty() && frame) docPrompter_->ShowError(error);
  });
}

void CFtpApp::OpenSiteFromPrompt() {
  std::string name;
  // A cancelled prompt returns false, and the open site stays as it is.
  if (files_->PromptFileName(name, FilePromptKind::kOpen, true, SiteFileType(*doc_))) doc_->OpenSiteFile(name);
}

void CFtpApp::OpenRecentFile(int index) {
  // The list may be shorter than the range of menu ids, so an index past its end is ignored.
  if (index < 0 || index >= int(recent_.Files().size())) return;
  // Copied out of the list, because Remove below changes the list while the path is still in use.
  std::string path = recent_.Files()[size_t(index)];
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    docPrompter_->ShowError(FormatResText(38, {path}));
    recent_.Remove(path);
    return;
  }
  doc_->OpenSiteFile(path);
}

void CFtpApp::ShowAbout() {
  AboutInfo info;
  info.programTitle = doc_->Strings()[DocTemplateStrings::kWindowTitle];
  info.iconImage = "app/ftp";
  info.hasAnimation = true;
  CAboutBox box(info, frame_.get());
  box.exec();
}

void CFtpApp::ShowOptions() {
  auto* toolbars = new MOCompl(frame_->Toolbars(), [this](int id) { return frame_->CommandText(id); });
  ftp_options::OptionsServices services = ftp_options::StoredOptionsServices();
  // Added to the stored services here because the refresh needs this program's messages_ to reach
  // other running programs.
  services.refreshLogs = [this] { RefreshLogs(); };
  ftp_options::EditDocumentOptions(*doc_, frame_.get(), services, {toolbars});
}
