/*
 * Ties the document, the output window and the command tables together in one window. A chosen
 * command reaches OnCommand by its id, while OnUpdateCommand reports whether the same id is
 * enabled, checked or removed. The document answers through the listener and prompter methods,
 * which update the status bar, title and recent files or put a question to the user through
 * questions_. Opening another site and closing the window first go through the document's
 * SaveIfChanged, and a false result stops them.
 */
#include "finger/window/MainFrame.h"

#include "finger/document/SiteChoice.h"
#include "finger/images/FingerImages.h"
#include "finger/output/ScrollWnd.h"
#include "finger/query/FingerPatterns.h"
#include "finger/site/RecentSites.h"
#include "finger/texts/FingerTexts.h"
#include "finger/window/FingerCommands.h"
#include "finger/window/InPlace.h"
#include "finger/window/NewFingerDialog.h"
#include "finger/window/SiteSheets.h"
#include "finger/wizard/FingerWizard.h"
#include "framework/about/AboutBox.h"
#include "framework/app/BaseApp.h"
#include "framework/dialogs/WizardSheet.h"
#include "framework/filedialog/FileNamePrompt.h"
#include "framework/mail/SiteMail.h"
#include "framework/ping/StartPing.h"
#include "framework/registration/ProgramIdentity.h"
#include "framework/sharedcommands/SharedCommands.h"
#include "framework/sitebook/SiteBook.h"
#include "platform/mail/MailClient.h"
#include "resources/images/SuiteImages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>
#include <QWhatsThis>

namespace finger {
namespace {

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The first line of what was dropped: a site file's path, or an address.
std::string DroppedText(const QMimeData* data) {
  // URLs win over plain text, and only the first one counts. A local file becomes a path, any
  // other URL its full text.
  if (data->hasUrls() && !data->urls().isEmpty()) {
    const QUrl url = data->urls().front();
    return (url.isLocalFile() ? url.toLocalFile() : url.toString()).toStdString();
  }
  const QString text = data->text().trimmed();
  // Without a newline indexOf gives -1, and left(-1) returns the whole text. The second trim
  // removes what the cut leaves behind: "joe@host\r\nmore" becomes "joe@host".
  return text.left(text.indexOf('\n')).trimmed().toStdString();
}

DocumentFileType SiteFileType() {
  return {std::string(texts::kFileFilter), std::string(texts::kFileExtension)};
}

std::string ClassId() { return FingerProgramIdentity({}).classId; }

// The dialogs behind each question. Both path questions report a cancelled dialog as an empty
// string, which OpenFromDialog and AskSavePath check for.
CMainFrame::Questions DefaultQuestions() {
  CMainFrame::Questions questions;
  questions.chooseSite = ChooseSiteInDialogs;
  questions.saveChanges = [](QWidget* parent, const std::string& name) {
    const auto answer = QMessageBox::question(
        parent, FromView(texts::kProgramTitle),
        QObject::tr("Save changes to %1?").arg(QString::fromStdString(name)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    // Whatever is neither Yes nor No counts as Cancel, including closing the box with Escape.
    return answer == QMessageBox::Yes  ? CDocumentPrompter::SaveAnswer::Yes
           : answer == QMessageBox::No ? CDocumentPrompter::SaveAnswer::No
                                       : CDocumentPrompter::SaveAnswer::Cancel;
  };
  questions.openPath = [](QWidget* parent) {
    std::string path;
    CQtFileNamePrompter(parent, SiteBookFolder(), RecordPickedSite)
        .PromptFileName(path, FilePromptKind::kOpen, true, SiteFileType());
    return path;
  };
  questions.savePath = [](QWidget* parent, const std::string& proposal) {
    std::string path = proposal;
    // The path starts out as the proposal, so a cancelled dialog has to clear it; otherwise
    // AskSavePath would take the proposal as the user's choice.
    if (!CQtFileNamePrompter(parent, SiteBookFolder()).PromptFileName(path, FilePromptKind::kSaveAs, false, SiteFileType()))
      path.clear();
    return path;
  };
  questions.error = [](QWidget* parent, const std::string& text) {
    QMessageBox::warning(parent, FromView(texts::kProgramTitle), QString::fromStdString(text));
  };
  return questions;
}

// The recent files own a block of consecutive ids, 57616 to 57619 with four entries. The position
// in the block is the index into the list.
bool IsRecentFile(int id) { return id >= cmd::kRecentFileFirst && id < cmd::kRecentFileFirst + cmd::kRecentFiles; }

}  // namespace

AboutInfo FingerAboutInfo() {
  return {std::string(texts::kProgramTitle), std::string(kIconImage), false, "Nov 25 1995", "14:19:12"};
}

std::optional<FingerSite> ChooseSiteInDialogs(QWidget* parent) {
  // Each round reads the setting again: 0 shows the dialog, anything else goes straight to the
  // wizard. The loop ends with a site or a cancel.
  for (;;) {
    if (framework::ReadWizardSetting() == 0) {
      CNewFingerDialog dialog(CRecentSites::Load(), parent);
      const int result = dialog.exec();
      if (result == QDialog::Accepted) return SiteFromDialog(dialog.SiteName(), dialog.UserName(), dialog.Port());
      // The dialog can also end with a request for the wizard, which then runs although the
      // setting is 0. Any other result is a cancel.
      if (result != CNewFingerDialog::kWizardResult) return std::nullopt;
    }
    const WizardOutcome outcome = RunFingerWizard(parent);
    switch (outcome.end) {
      case WizardOutcome::End::kCancelled: return std::nullopt;
      case WizardOutcome::End::kSite: return outcome.site;
      // The wizard was turned off on its first page: the dialog follows.
      case WizardOutcome::End::kFinishedOnFirstPage: break;
    }
  }
}

// Members are initialised in the order the class declares them, and two depend on it: doc_ takes
// the output window out of view_, and handlers_ takes launcher_. Keep those declarations in this
// order.
CMainFrame::CMainFrame(CBaseApp& app, QWidget* parent)
    : CBaseFrame(app, parent),
      router_([this] { return std::vector<CCommandTarget*>{this}; }),
      view_(new CInPlace(this)),
      doc_(std::make_unique<CFingerDoc>(*this, *view_->Output())),
      recentFiles_(cmd::kRecentFiles),
      handlers_(launcher_),
      questions_(DefaultQuestions()),
      mailAvailable_(platform::IsMailAvailable()) {
  setCentralWidget(view_);
  setWindowIcon(FingerIcon());
  setAcceptDrops(true);
  CScrollWnd* output = view_->Output();
  output->setWhatsThis(tr("The host's answer. Click an underlined user name to finger that user; "
                          "addresses of other sites open in the program that handles them."));
  output->SetHandlerLookup(&handlers_);
  output->SetPingStarter([](QWidget* parent, const std::string& host) { framework::StartPing(parent, host, false); });
  doc_->SetListener(this);
  doc_->SetDocumentPrompter(this);
  // CommandText and OnUpdateCommand both read this list, so it is loaded before the menus are
  // built.
  recentFiles_.Load();
  BuildMenus();
  doc_->UpdateTitle();
  resize(680, 440);
  // A key is matched against the accelerators only after the widget with the focus has
  // been asked whether it wants the key itself: that moment brings the accelerators'
  // enabling up to date, so they work before any menu has been opened.
  qApp->installEventFilter(this);
}

// Being installed on the application, this sees the events of all its objects. The type test comes
// before the cast, and the window test leaves out keys pressed in dialogs, which are windows of
// their own. The event is passed on, not consumed.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    for (const cmd::Accelerator& accelerator : cmd::Accelerators()) UpdateAction(accelerator.id);
  }
  return CBaseFrame::eventFilter(watched, event);
}

CMainFrame::~CMainFrame() {
  // The document reports to this window while it goes.
  doc_->SetListener(nullptr);
  // Reset here rather than left to member destruction, because the document holds this window as
  // host and prompter, and the members those calls use still exist at this point.
  doc_.reset();
}

CScrollWnd* CMainFrame::Output() const { return view_->Output(); }

// Turns the menu table into menus, one level deep: an item inside a popup is taken as a separator,
// the recent files or a plain command, not as a further popup.
void CMainFrame::BuildMenus() {
  for (const cmd::MenuEntry& popup : cmd::MainMenu()) {
    QMenu* menu = menuBar()->addMenu(FromView(popup.text));
    // Separators that end up next to each other because the items between them are hidden, as with
    // an empty recent list, are shown as one.
    menu->setSeparatorsCollapsible(true);
    for (const cmd::MenuEntry& item : popup.items) {
      if (item.IsSeparator()) {
        menu->addSeparator();
      } else if (item.id == cmd::kRecentFileFirst) {
        // The single "Recent File" entry expands into four actions. They are stored in id order,
        // so recentActions_[i] belongs to kRecentFileFirst + i.
        for (int i = 0; i < cmd::kRecentFiles; ++i) {
          recentActions_.push_back(Action(cmd::kRecentFileFirst + i));
          menu->addAction(recentActions_.back());
        }
      } else {
        menu->addAction(Action(item.id));
      }
    }
    // Texts and states are brought up to date just before the menu appears, so changes in between
    // need no refresh of their own.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      FillRecentFiles(menu);
      UpdateMenu(menu);
    });
  }
  for (const cmd::Accelerator& accelerator : cmd::Accelerators()) {
    QAction* action = Action(accelerator.id);
    // setShortcuts replaces the whole list, so the keys already there are read first. Copy, for
    // instance, collects Ctrl+C and then Ctrl+Ins.
    QList<QKeySequence> keys = action->shortcuts();
    keys.append(QKeySequence(FromView(accelerator.keys)));
    action->setShortcuts(keys);
    // A command without a menu item, such as Stop, has its key work only if the action belongs to
    // the window. The test skips the second and later keys of the same command.
    if (!action->associatedObjects().contains(this)) addAction(action);
  }
  UpdateActions();
}

void CMainFrame::FillRecentFiles(QMenu* menu) {
  // Runs for each menu that opens, but only the one holding the recent files has anything to fill
  // in.
  if (!menu->actions().contains(recentActions_.front())) return;
  for (int i = 0; i < cmd::kRecentFiles; ++i) {
    recentActions_[i]->setText(QString::fromStdString(CommandText(cmd::kRecentFileFirst + i)));
  }
}

// Recent files are numbered from 1 with the digit as mnemonic: id 57617 has index 1 and gives "&2
// " followed by the second path. A place beyond the end of the list keeps the table's placeholder
// text.
std::string CMainFrame::CommandText(int id) const {
  if (IsRecentFile(id)) {
    const size_t index = static_cast<size_t>(id - cmd::kRecentFileFirst);
    const auto& paths = recentFiles_.Paths();
    if (index >= paths.size()) return "Recent File";
    return "&" + std::to_string(index + 1) + " " + paths[index];
  }
  return std::string(cmd::MenuTextOf(id));
}

std::string CMainFrame::CommandPrompt(int id) const {
  if (IsRecentFile(id)) return "Open this finger site";
  return std::string(cmd::PromptOf(id));
}

QIcon CMainFrame::CommandIcon(int id) const {
  const std::string_view image = cmd::ButtonImageOf(id);
  return image.empty() ? QIcon() : SuiteImage(image);
}

// Returns true when the id is one this window knows, with ui filled in; false leaves ui untouched.
// An id handled in OnCommand needs a case here too.
bool CMainFrame::OnUpdateCommand(int id, CommandUi& ui) {
  if (cmd::RemovedHere(id)) {
    ui.removed = true;
    return true;
  }
  if (IsRecentFile(id)) {
    // With two stored paths, ids 57616 and 57617 are shown and 57618 and 57619 are removed.
    const bool present = size_t(id - cmd::kRecentFileFirst) < recentFiles_.Paths().size();
    ui.enabled = present;
    ui.removed = !present;
    return true;
  }
  switch (id) {
    case cmd::kSend:
      // The flag is read at construction and can later drop to false in the kSend handler, after
      // which the command disappears.
      ui.removed = !mailAvailable_;
      ui.enabled = !ui.removed && doc_->IsOpen();
      return true;
    case cmd::kUpgrade:
      // Without the upgrade program the command says why rather than staying grey.
      ui.enabled = true;
      return true;
    case cmd::kNew:
    case cmd::kOpen:
    case cmd::kOptions:
    case cmd::kTipOfTheDay:
    case cmd::kAbout:
    case cmd::kExit:
    case cmd::kContextHelp:
    case cmd::kHelpTopics:
    case cmd::kSuiteHelpTopics:
    case cmd::kPingSite:
    case cmd::kOpenDownloadFolder:
      ui.enabled = true;
      return true;
    case cmd::kUseWizard:
      ui.enabled = true;
      ui.checked = framework::ReadWizardSetting() == 1;
      return true;
    case cmd::kViewToolbars:
      ui.enabled = true;
      ui.checked = Toolbars().AreBarsVisible();
      return true;
    case cmd::kViewStatusBar:
      ui.enabled = true;
      ui.checked = StatusBar()->isVisible();
      return true;
    case cmd::kClose:
    case cmd::kSave:
    case cmd::kSaveAs:
    case cmd::kProperties:
      ui.enabled = doc_->IsOpen();
      return true;
    case cmd::kRefresh:
      ui.enabled = doc_->CanRefresh();
      return true;
    case cmd::kStop:
      ui.enabled = doc_->CanStop();
      return true;
    case cmd::kCopy:
    case cmd::kSelectAll:
    case cmd::kInvertSelection:
    case cmd::kFind:
    case cmd::kFindNext:
    case cmd::kPrint:
    case cmd::kPrintPreview:
      // The output window decides for its own commands; OnCommand sends the same group of ids to
      // its RunCommand.
      ui.enabled = Output()->CanRunCommand(id);
      return true;
    default:
      return false;
  }
}

// True means the id was recognised, not that the action succeeded: a cancelled dialog or a failed
// open still returns true.
bool CMainFrame::OnCommand(int id) {
  if (IsRecentFile(id)) {
    const size_t index = size_t(id - cmd::kRecentFileFirst);
    // The list may hold fewer than four paths, so an id in the block can have no file behind it.
    if (index < recentFiles_.Paths().size()) OpenSiteFile(recentFiles_.Paths()[index]);
    return true;
  }
  switch (id) {
    case cmd::kNew: NewSite(); return true;
    case cmd::kOpen: OpenFromDialog(); return true;
    case cmd::kClose: doc_->Close(); return true;
    case cmd::kSave: doc_->Save(); return true;
    case cmd::kSaveAs: doc_->SaveAs(); return true;
    case cmd::kProperties: ShowProperties(); return true;
    // Goes through closeEvent, so leaving by the menu asks about unsaved changes just as the
    // window's close button does.
    case cmd::kExit: close(); return true;
    case cmd::kCopy:
    case cmd::kSelectAll:
    case cmd::kInvertSelection:
    case cmd::kFind:
    case cmd::kFindNext:
    case cmd::kPrint:
    case cmd::kPrintPreview:
      Output()->RunCommand(id);
      return true;
    case cmd::kViewToolbars:
      Toolbars().ShowActiveBars(-1);
      Toolbars().Save();
      return true;
    case cmd::kViewStatusBar: StatusBar()->setVisible(!StatusBar()->isVisible()); return true;
    case cmd::kRefresh: doc_->StartQuery(); return true;
    case cmd::kStop: doc_->StopQuery(); return true;
    case cmd::kPingSite: framework::StartPing(this, doc_->GetHostName(), doc_->GetHostName().empty()); return true;
    case cmd::kOpenDownloadFolder: OpenDownloadFolder(); return true;
    case cmd::kSend:
      // The callback checks frame before it touches any member, in case it runs after the window
      // is gone. An empty error means there is nothing to report.
      MailSite(*doc_, {ClassId(), "Finger.fgr"}, [this, frame = QPointer<CMainFrame>(this)](const std::string& error) {
        if (error.empty() || !frame) return;
        // Without a mail program the command goes, as it does when the tool is missing.
        if (error == platform::kNoMailProgram) mailAvailable_ = false;
        ShowError(error);
      });
      return true;
    case cmd::kUpgrade:
      StartUpgrade(launcher_, [this](const std::string& why) { ShowError(why); });
      return true;
    case cmd::kOptions: ShowOptions(); return true;
    case cmd::kUseWizard: ToggleWizardSetting(); return true;
    case cmd::kTipOfTheDay: App().ShowTip(); return true;
    case cmd::kAbout: {
      CAboutBox about(FingerAboutInfo(), this);
      about.exec();
      return true;
    }
    case cmd::kContextHelp: QWhatsThis::enterWhatsThisMode(); return true;
    case cmd::kHelpTopics: ShowHelpTopics(); return true;
    case cmd::kSuiteHelpTopics: ShowSuiteHelpTopics(); return true;
    default: return false;
  }
}

// The site is chosen before the save question, so a user who cancels the choice is not asked about
// changes and keeps the current site.
void CMainFrame::NewSite() {
  const auto site = questions_.chooseSite(this);
  if (!site || !doc_->SaveIfChanged()) return;
  doc_->OpenSite(*site);
}

void CMainFrame::OpenFromDialog() {
  const std::string path = questions_.openPath(this);
  if (!path.empty()) OpenSiteFile(path);
}

bool CMainFrame::OpenSiteFile(const std::string& path) {
  // Declining here is the user's own choice, so it returns without a message and leaves the recent
  // list alone. Only a failed load below takes the path off the list and shows the error.
  if (!doc_->SaveIfChanged()) return false;
  const DocumentLoad load = doc_->OpenSiteFile(path);
  if (load.ok) return true;
  recentFiles_.Remove(path);
  ShowError(load.error);
  return false;
}

bool CMainFrame::OpenDroppedAddress(const std::string& text) {
  // The address test stands first so that dropping unrelated text does not bring up the save
  // question.
  if (!IsFingerAddress(text) || !doc_->SaveIfChanged()) return false;
  return doc_->OpenAddress(text);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Only the kind of data is tested here; whether it names a site is found out at the drop.
  if (event->mimeData()->hasUrls() || event->mimeData()->hasText()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const std::string text = DroppedText(event->mimeData());
  const bool siteFile = event->mimeData()->hasUrls() && event->mimeData()->urls().front().isLocalFile();
  // A local file is opened as a site file, everything else is tried as an address. The drop is
  // accepted only if the site was opened.
  if (siteFile ? OpenSiteFile(text) : OpenDroppedAddress(text)) event->acceptProposedAction();
}

// A sheet sizes itself to its pages as it is shown; once it is, it is held to this window's
// size (never below its own least size).
void CMainFrame::FitInside(QWidget* dialog) const {
  // The zero timer fires once the event loop runs again, when the sheet has been shown and has its
  // real size. Having the dialog as context drops the call if the dialog is destroyed first.
  QTimer::singleShot(0, dialog, [this, dialog] {
    // The lower limit is applied last and so wins: a sheet of 800 by 500 in a window of 680 by
    // 440, with a least size of 700 by 300, becomes 700 by 440.
    const QSize bounded = dialog->size().boundedTo(size()).expandedTo(dialog->minimumSizeHint());
    if (bounded != dialog->size()) dialog->resize(bounded);
  });
}

void CMainFrame::ShowProperties() {
  auto sheet = MakePropertiesSheet(doc_->Site(), Output()->LeftoverText(), this);
  // Has to be queued before DoModal, which does not return until the sheet is closed.
  FitInside(sheet.get());
  sheet->DoModal();
}

void CMainFrame::ShowOptions() {
  // The sheet gets its command names from CommandText, so they match the menus.
  auto sheet = MakeOptionsSheet(Toolbars(), [this](int id) { return CommandText(id); }, this);
  FitInside(sheet.get());
  sheet->DoModal();
  // Kept at once: a program that is ended instead of closed keeps the change too.
  Toolbars().Save();
}

void CMainFrame::ToggleWizardSetting() {
  // Only 1 counts as on, as for the menu's check mark; any other value is switched to 1.
  // ChooseSiteInDialogs reads the setting afresh, so the change applies from the next choice.
  framework::WriteWizardSetting(framework::ReadWizardSetting() == 1 ? 0 : 1);
}

// The document's way to the same question that NewSite asks.
std::optional<FingerSite> CMainFrame::ChooseSite() { return questions_.chooseSite(this); }

void CMainFrame::QueryStarting(const FingerSite& site) { Output()->SetQueriedSite(site); }

void CMainFrame::StatusChanged(const StatusLine& shown) {
  StatusBar()->SetStatus(shown.text, shown.range, shown.position, shown.animation, shown.overlay);
}

void CMainFrame::TitleChanged(const std::string& title) {
  setWindowTitle(QString::fromStdString(title) + " - " + FromView(texts::kProgramTitle));
}

void CMainFrame::AddToRecentFiles(const std::string& path) { recentFiles_.Add(path); }

void CMainFrame::DocumentSaved(const std::string& path) { AnnounceSavedSite(path, *doc_, ClassId()); }

CDocumentPrompter::SaveAnswer CMainFrame::AskSaveChanges(const std::string& documentName) {
  return questions_.saveChanges(this, documentName);
}

std::optional<std::string> CMainFrame::AskSavePath(const std::string& proposal, bool) {
  std::string path = questions_.savePath(this, proposal);
  // The prompter's caller expects no value for a cancel, while the question reports it as an empty
  // path.
  if (path.empty()) return std::nullopt;
  return path;
}

// Messages go through questions_ as well, so a replacement set through Ask() receives them instead
// of a message box.
void CMainFrame::ShowError(const std::string& text) { questions_.error(this, text); }

// The save question comes first, so a refused close leaves a running query undisturbed. Only when
// the window really goes is the query stopped, before the base class handles the event.
void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!doc_->SaveIfChanged()) {
    event->ignore();
    return;
  }
  doc_->StopQuery();
  CBaseFrame::closeEvent(event);
}

}  // namespace finger
