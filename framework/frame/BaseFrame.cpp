/*
 * Runs a main window around a cache of actions keyed by command id. Setup has two stages:
 * construction makes the status bar and reads settings, and CreateFrame then restores or builds
 * the tool bars, attaches the frame to the application and starts the timers. A triggered action
 * sends its id to the sink, and the sink's answers flow back into the actions on the update timer,
 * when a menu is updated and when the window is shown. Closing stores the bars and the window
 * position.
 */
#include "framework/frame/BaseFrame.h"

#include "framework/app/BaseApp.h"
#include "framework/command/CommandTarget.h"
#include "framework/document/StatusLine.h"
#include "framework/frame/ToolbarCustomizePage.h"
#include "framework/frame/WindowPlacement.h"
#include "framework/help/HelpTopics.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/ResText.h"
#include "resources/images/SuiteImages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimerEvent>

namespace {

constexpr int kIdleTextId = 57345;
// The animation index the status monitor starts with: not connected.
constexpr int kStartAnimation = 3;
// The help lookup's command kinds and id ranges.
constexpr int kHelpContext = 1;
constexpr int kHelpContextPopup = 8;
// A command's help id is this base plus its own id: command 57345 (0xE001) becomes 0x1E001.
constexpr std::uint32_t kCommandHelpBase = 0x10000;
constexpr std::uint32_t kWindowHelpBase = 0x20000;
constexpr int kSuiteHelpText = 19;

// Without the separator find gives npos and the whole text comes back; After gives a null string
// in that case.
QString Before(const std::string& text, char separator) {
  return QString::fromStdString(text.substr(0, text.find(separator)));
}

QString After(const std::string& text, char separator) {
  size_t at = text.find(separator);
  return at == std::string::npos ? QString() : QString::fromStdString(text.substr(at + 1));
}

// Turns a menu text into a plain label: "&Open...\tCtrl+O" loses its key part, ampersand and dots
// and becomes "Open".
QString PlainText(const std::string& menuText) {
  QString text = Before(menuText, '\t');
  text.remove(QLatin1Char('&'));
  if (text.endsWith(QStringLiteral("..."))) text.chop(3);
  return text;
}

CSettingsKey SettingsSection() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey("\\Settings");
  return key;
}

}  // namespace

CBaseFrame::CBaseFrame(CBaseApp& app, QWidget* parent)
    : QMainWindow(parent), app_(app), statusBar_(new CWSStatusBar(this)) {
  setStatusBar(statusBar_);
  statusBar_->setWhatsThis(tr("Tells what the program is doing, with the progress of a listing "
                              "or transfer. Esc stops what is going on."));
  statusBar_->SetStatus(std::string(), 0, 0, kStartAnimation, 0);
  statusBar_->SetAVIOverlayIcon(SuiteImage("app/overlay"));
  setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  swissCheese_ = general.ValueExists("SwissCheese") && general.GetDword("SwissCheese") != 0;
  // Menus take the keyboard while they are open; F1 on one of their items is seen here.
  qApp->installEventFilter(this);
}

CBaseFrame::~CBaseFrame() {
  // The application must not keep pointers into a frame that is gone.
  if (app_.MainFrame() == this) app_.AttachFrame(nullptr, nullptr, nullptr, nullptr);
}

// Needs a fully constructed program frame, because ShowMessage and Action reach pure virtual
// methods that the base constructor could not call.
bool CBaseFrame::CreateFrame() {
  int resource = 0;
  std::vector<int> buttons;
  app_.GetToolbarInfo(resource, buttons);
  if (!toolbars_.Create(this, resource, std::move(buttons), [this](int id) { return Action(id); })) {
    return false;
  }
  toolbars_.SetDefaultBuilder([this] { app_.AddDefaultToolbars(); });
  app_.AttachFrame(this, nullptr, &toolbars_, statusBar_);
  bool loaded = toolbars_.Load();
  if (!loaded) app_.AddDefaultToolbars();
  app_.AfterToolbars();
  // Load places the bars it restores, so only default bars still need a place here.
  if (!loaded) toolbars_.PlaceBars();
  ShowMessage(std::string());
  updateTimer_.start(kUpdateIntervalMs, this);
  if (swissCheese_) swissCheeseTimer_.start(kSwissCheeseMs, this);
  return true;
}

// Without a stored position that parses, the geometry stays untouched and the requested state is
// returned as it came.
int CBaseFrame::ApplyStoredPosition(int requested) {
  CSettingsKey settings = SettingsSection();
  std::optional<WindowPlacement> placement = ParsePosition(settings.GetString("Position"));
  if (!placement) return requested;
  QList<QRect> screens;
  for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
  // The screen it was saved on may be gone (a laptop away from its monitor).
  setGeometry(PullOntoScreens(placement->rect, screens));
  return ChooseShowState(requested, placement->showState);
}

// Writes at most once per frame: a program frame may store early, and the later call from
// closeEvent then does nothing.
void CBaseFrame::StorePosition() {
  if (positionStored_) return;
  positionStored_ = true;
  int state = isMinimized()   ? static_cast<int>(ShowState::kMinimized)
              : isMaximized() ? static_cast<int>(ShowState::kMaximized)
                              : static_cast<int>(ShowState::kNormal);
  // A minimized or maximized window stores its normal rectangle, so that a later restore has an
  // ordinary size to return to.
  QRect normal = isMinimized() || isMaximized() ? normalGeometry() : geometry();
  if (normal.width() <= 0 || normal.height() <= 0) return;
  SettingsSection().SetString("Position", FormatPosition({normal, state}));
}

// The action is owned by the frame and shared, so a menu and a tool bar showing the same command
// change together.
QAction* CBaseFrame::Action(int id) {
  if (id == 0) return nullptr;
  auto found = actions_.find(id);
  if (found != actions_.end()) return found->second;
  const std::string text = CommandText(id);
  const std::string prompt = CommandPrompt(id);
  auto* action = new QAction(QString::fromStdString(text), this);
  // The id travels in the action's data; UpdateMenu, timerEvent and eventFilter read it back from
  // there.
  action->setData(id);
  action->setIcon(CommandIcon(id));
  action->setIconText(PlainText(text));
  QString tip = After(prompt, '\n');
  action->setToolTip(tip.isEmpty() ? PlainText(text) : tip);
  action->setStatusTip(Before(prompt, '\n'));
  // What's This on a tool bar button or menu item tells what the command does.
  action->setWhatsThis(Before(prompt, '\n'));
  // The sink is looked up at trigger time, not captured, so the command goes to whatever
  // CommandSink returns then, and is dropped when that is null.
  connect(action, &QAction::triggered, this, [this, id] {
    if (CCommandSink* sink = CommandSink()) sink->SendCommand(id);
  });
  actions_.emplace(id, action);
  return action;
}

void CBaseFrame::UpdateAction(int id) {
  CCommandSink* sink = CommandSink();
  auto found = actions_.find(id);
  if (sink == nullptr || found == actions_.end()) return;
  QAction* action = found->second;
  CommandUi ui = sink->QueryCommand(id);
  action->setEnabled(ui.enabled);
  // Qt shows a check only on a checkable action, so the first checked answer makes it checkable
  // for good. setChecked does not emit triggered, so an update sends no command.
  if (ui.checked) action->setCheckable(true);
  action->setChecked(ui.checked);
  if (ui.text) action->setText(QString::fromStdString(*ui.text));
  action->setVisible(!ui.removed);
}

void CBaseFrame::UpdateActions() {
  for (const auto& [id, action] : actions_) UpdateAction(id);
}

void CBaseFrame::UpdateMenu(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    // An action without data yields id 0, which Action never stores, so UpdateAction passes over
    // it.
    if (!action->isSeparator() && action->menu() == nullptr) UpdateAction(action->data().toInt());
  }
}

void CBaseFrame::ShowMessage(const std::string& text) {
  std::string shown = text.empty() ? Before(CommandPrompt(kIdleTextId), '\n').toStdString() : text;
  statusBar_->SetMessageText(SelectAlternative(shown, StateIndex()));
}

void CBaseFrame::closeEvent(QCloseEvent* event) {
  if (isVisible()) toolbars_.Save();
  StorePosition();
  QMainWindow::closeEvent(event);
}

void CBaseFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (swissCheese_) {
    // The holes were placed for the old size, and the old mask would clip a window that has grown,
    // so both are dropped.
    holes_ = QRegion();
    ApplyHoles();
  }
}

void CBaseFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The bars show the right state from the first paint, not one update later.
  UpdateActions();
}

void CBaseFrame::timerEvent(QTimerEvent* event) {
  if (event->timerId() == updateTimer_.timerId()) {
    // Only what stays on screen needs it: the menus are brought up to date as they open.
    for (int b = 0; b < toolbars_.Count(); ++b) {
      for (QAction* action : toolbars_.GetToolBar(b)->actions()) {
        if (!action->isSeparator()) UpdateAction(action->data().toInt());
      }
    }
  } else if (event->timerId() == swissCheeseTimer_.timerId()) {
    QRandomGenerator* random = QRandomGenerator::global();
    PunchHole(random->bounded(32768), random->bounded(32768), random->bounded(32768));
  } else {
    QMainWindow::timerEvent(event);
  }
}

// The diameter runs from 30 (r1 = 0) to 100 (r1 = 32767). The centre falls between 0 and the width
// across, and between one radius below the menu bar and the bottom edge down, so a hole may be cut
// off at the sides or bottom but never reaches the menu bar.
bool CBaseFrame::PunchHole(int r1, int r2, int r3) {
  const int d = r1 * 70 / 32767 + 30;
  const int r = d / 2;
  // Holes keep clear of the menu bar, as they kept clear of the caption.
  const int m = (menuBar() != nullptr ? menuBar()->height() : 0) + r;
  const int x = r2 * width() / 32767 - r;
  const int y = (height() - m) * r3 / 32767 + m - r;
  const QRect square(x, y, d, d);
  // The bounding square is tested, not the circle; on an overlap the round ends with the mask
  // unchanged.
  if (holes_.intersects(square)) return false;
  holes_ += QRegion(square, QRegion::Ellipse);
  ApplyHoles();
  return true;
}

void CBaseFrame::ApplyHoles() {
  if (holes_.isEmpty()) {
    clearMask();
  } else {
    setMask(QRegion(rect()) - holes_);
  }
}

QMenu* CBaseFrame::createPopupMenu() {
  QMenu* menu = QMainWindow::createPopupMenu();
  // Qt returns null when there are no tool bars or dock widgets to list; an own menu keeps
  // Customize reachable then.
  if (menu == nullptr) menu = new QMenu(this);
  menu->addSeparator();
  menu->addAction(QStringLiteral("&Customize..."), this, [this] {
    RunToolbarCustomizeDialog(toolbars_, [this](int id) { return CommandText(id); }, this);
  });
  return menu;
}

void CBaseFrame::ShowHelpTopics() {
  RequestHelp(static_cast<std::uint32_t>(app_.MainResourceId()) + kWindowHelpBase, kHelpContext);
}

void CBaseFrame::ShowSuiteHelpTopics() {
  const QString suite = QString::fromStdString(LoadResText(kSuiteHelpText));
  // Swaps the file name and keeps the folder: with "guide/ftp.html" the slash is at 5, and left(6)
  // gives "guide/".
  const qsizetype slash = helpHome_.lastIndexOf('/');
  framework::ShowHelpTopic(slash < 0 ? suite : helpHome_.left(slash + 1) + suite);
}

void CBaseFrame::RequestHelp(std::uint32_t id, int kind) {
  // An open menu or a modal window other than this frame counts as a popup for the lookup.
  const bool popupActive = QApplication::activePopupWidget() != nullptr ||
                           (QApplication::activeModalWidget() != nullptr &&
                            QApplication::activeModalWidget() != this);
  const std::optional<HelpRequest> request = app_.HelpLookup(id, kind, popupActive);
  if (!request) return;
  if (request->kind == kHelpContextPopup) {
    framework::ShowCommandHelp(static_cast<int>(request->id - kCommandHelpBase), helpHome_);
  } else {
    // The contents finder and every other kind open the program's pages.
    framework::ShowHelpTopic(helpHome_);
  }
}

bool CBaseFrame::eventFilter(QObject* watched, QEvent* event) {
  // Installed on the application, this sees the events of every object, so the cheap type test
  // comes first and everything not handled returns false to go on its way.
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  auto* menu = qobject_cast<QMenu*>(watched);
  if (menu == nullptr || key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  // Only this window's menus: the pointer's menu of a dialog is none of its business.
  QWidget* owner = menu;
  while (owner && owner != this) owner = owner->parentWidget();
  QAction* item = menu->activeAction();
  if (owner == nullptr || item == nullptr || item->menu() != nullptr || item->data().toInt() <= 0) return false;
  const int id = item->data().toInt();
  // The id is read before the menus close, as closing may clear the active item. The whole chain
  // of parent menus closes before the request, or RequestHelp would still find an active popup.
  menu->close();
  for (QWidget* w = menu->parentWidget(); w; w = w->parentWidget()) {
    if (auto* parentMenu = qobject_cast<QMenu*>(w)) parentMenu->close();
  }
  RequestHelp(kCommandHelpBase + static_cast<std::uint32_t>(id), kHelpContext);
  return true;
}
