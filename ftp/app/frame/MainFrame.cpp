/*
 * Builds and runs the explorer window: nested splitters around the tree, list and log panes, menus
 * and shortcuts made from the command tables, and the saved window rectangle. CreateClient has to
 * run with all three panes before the menus or pane keys are of use. Focus changes update
 * focusedPane_, which ActiveView and StateIndex then read, while shortcuts hand their ids to the
 * command sink. On closing, the optional check runs first, and then both split proportions and the
 * rectangle are stored.
 */
#include "ftp/app/frame/MainFrame.h"

#include "framework/settings/SettingsKey.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/commands/CommandPrompts.h"
#include "ftp/app/commands/MenuLayout.h"
#include "ftp/app/frame/SplitRules.h"
#include "ftp/app/frame/TransferNotices.h"
#include "ftp/app/log/MainCommLog.h"
#include "resources/images/SuiteImages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

using namespace ftpcmd;

namespace {

CSettingsKey SettingsSection() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey("\\Settings");
  return key;
}

// Null on either side gives false, so the focus code also works before the panes exist and when no
// widget has the focus. Qt does not count a widget as its own ancestor, hence the separate
// equality test.
bool Within(QWidget* widget, QWidget* pane) {
  return widget != nullptr && pane != nullptr && (widget == pane || pane->isAncestorOf(widget));
}

}  // namespace

CMainFrame::CMainFrame(CBaseApp& app, QWidget* parent)
    : CBaseFrame(app, parent),
      mainSplit_(new CMainSplit(this)),
      viewBase_(new ViewBase(mainSplit_)),
      notices_(std::make_unique<CTransferNotices>(this)) {
  setObjectName(QStringLiteral("MainFrame"));
  setWindowIcon(SuiteImage("app/ftp"));
  // Until a placement is stored, a size that shows tree, list and log comfortably.
  resize(900, 640);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { TrackFocus(now); });
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::CreateClient(QWidget* tree, QWidget* list, MainCommLog* log) {
  if (tree == nullptr || list == nullptr || log == nullptr) return false;
  tree_ = tree;
  list_ = list;
  log_ = log;
  tree->setWhatsThis(tr("The site's folders. Choose one to list what it holds on the right; "
                        "F6 moves to the next pane."));
  list->setWhatsThis(tr("The files and folders of the chosen folder. Double-click a file to "
                        "retrieve it, a folder to open it; drag files out to retrieve them and in "
                        "to send them. A right click offers the commands for the selection."));
  log->setWhatsThis(tr("The session log: what the program sends to the server and what the "
                       "server answers. A reply starting with 5 says why the server refused."));
  // The views inside the panes answer What's This as their pane does.
  for (QWidget* pane : {tree, list}) {
    for (QAbstractItemView* view : pane->findChildren<QAbstractItemView*>()) view->setWhatsThis(pane->whatsThis());
  }
  // The order of insertion decides what the stored percentages measure: the upper row is pane 0 of
  // the outer splitter, and the tree is pane 0 of the inner one.
  mainSplit_->addWidget(viewBase_);
  mainSplit_->addWidget(log);
  viewBase_->addWidget(tree);
  viewBase_->addWidget(list);
  setCentralWidget(mainSplit_);
  BuildMenus();
  BuildAccelerators();
  return CreateFrame();
}

int CMainFrame::PlaceWindow(int requested) {
  std::string bytes;
  if (SettingsSection().GetBinary("AppWin", bytes)) {
    if (std::optional<AppWindowRect> rect = DecodeAppWindow(bytes)) {
      setGeometry(rect->left, rect->top, rect->width, rect->height);
    }
  }
  return ApplyStoredPosition(requested);
}

void CMainFrame::SetPaneTargets(CCommandTarget* tree, CCommandTarget* list, CCommandTarget* log) {
  treeTarget_ = tree;
  listTarget_ = list;
  logTarget_ = log;
}

CCommandTarget* CMainFrame::ActiveView() const {
  // The answer is null until a pane has had the focus, and also when no target was set for that
  // pane.
  switch (focusedPane_) {
    case FocusPane::kTree: return treeTarget_;
    case FocusPane::kList: return listTarget_;
    case FocusPane::kLog: return logTarget_;
    case FocusPane::kNone: break;
  }
  return nullptr;
}

void CMainFrame::TrackFocus(QWidget* now) {
  // Focus that leaves for a menu, a dialog or the tool bar keeps the last pane active, as
  // the commands started there are meant for it.
  if (Within(now, tree_)) focusedPane_ = FocusPane::kTree;
  else if (Within(now, list_)) focusedPane_ = FocusPane::kList;
  else if (Within(now, log_)) focusedPane_ = FocusPane::kLog;
}

int CMainFrame::StateIndex() const {
  switch (focusedPane_) {
    case FocusPane::kList: return 1;
    case FocusPane::kLog: return 2;
    default: return 0;
  }
}

std::vector<QWidget*> CMainFrame::Panes() const { return {tree_, list_, log_}; }

void CMainFrame::CyclePane(int direction) {
  std::vector<QWidget*> panes = Panes();
  // The real focus widget is looked up here, not focusedPane_. When it lies in no pane the search
  // stays at 0, so a forward step then goes to the list.
  int at = 0;
  for (int i = 0; i < int(panes.size()); ++i) {
    if (Within(QApplication::focusWidget(), panes[size_t(i)])) at = i;
  }
  int count = int(panes.size());
  // Adding count before the second remainder keeps the index from going negative, as C++ gives -1
  // % 3 as -1. From the tree with -1: (-1 + 3) % 3 = 2, the log; from the log with 1: 3 % 3 = 0,
  // the tree.
  QWidget* next = panes[size_t(((at + direction) % count + count) % count)];
  if (next != nullptr) next->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

std::string CMainFrame::CommandText(int id) const {
  std::string_view text = MenuTextOf(id, true);
  if (text.empty()) text = ToolTipText(id);
  return std::string(text);
}

// The namespace has to be spelled out, because the plain name would find a member function of this
// class first.
std::string CMainFrame::CommandPrompt(int id) const { return std::string(ftpcmd::CommandPrompt(id)); }

QIcon CMainFrame::CommandIcon(int id) const {
  ButtonImage image = ButtonImageOf(id);
  if (image.imageName.empty()) return {};
  return ThemedImage(image.themeName, image.imageName);
}

QMenu* CMainFrame::BuildMenu(const MenuEntry& popup, QWidget* parent) {
  auto* menu = new QMenu(QString::fromUtf8(popup.text.data(), qsizetype(popup.text.size())), parent);
  // First the chain's state, then the recent files over it (which hide the empty places).
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
  for (const MenuEntry& entry : popup.items) {
    if (entry.IsSeparator()) {
      menu->addSeparator();
    } else if (entry.IsPopup()) {
      menu->addMenu(BuildMenu(entry, menu));
    } else if (entry.id == kFileMruFirst) {
      // The recent files take this place; the item itself stands for an empty list.
      for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* action = Action(kFileMruFirst + i);
        recentActions_.push_back(action);
        menu->addAction(action);
      }
      // Qt calls slots in the order they were connected, so this one runs after UpdateMenu and its
      // visible and enabled states have the last word.
      connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillRecentFiles(menu); });
    } else {
      menu->addAction(Action(entry.id));
    }
  }
  return menu;
}

void CMainFrame::FillRecentFiles(QMenu*) {
  // The list is fetched anew each time the menu opens; with no supplier set it counts as empty.
  std::vector<std::string> files = recent_ ? recent_() : std::vector<std::string>{};
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* action = recentActions_[size_t(i)];
    if (i < int(files.size())) {
      QString name = QFileInfo(QString::fromStdString(files[size_t(i)])).fileName();
      // A doubled & shows as one instead of marking a shortcut letter: R&D.txt in the first place
      // becomes &1 R&&D.txt. The name goes in last, so a %1 inside it is not taken for a marker.
      action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name.replace(QLatin1Char('&'), QStringLiteral("&&"))));
      action->setStatusTip(QString::fromStdString(files[size_t(i)]));
    } else if (i == 0) {
      action->setText(QStringLiteral("Recent File"));
    }
    // With no recent file, the first place shows the grey "Recent File" item.
    action->setVisible(i < int(files.size()) || i == 0);
    action->setEnabled(i < int(files.size()));
  }
}

void CMainFrame::BuildMenus() {
  for (const MenuEntry& popup : MainMenu()) menuBar()->addMenu(BuildMenu(popup, menuBar()));
}

void CMainFrame::BuildAccelerators() {
  for (const Accelerator& accelerator : Accelerators()) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(accelerator.keys.data(),
                                                                    qsizetype(accelerator.keys.size()))),
                                   this);
    const int id = accelerator.id;
    connect(shortcut, &QShortcut::activated, this, [this, id] {
      // The sink is read when the key is pressed, so it may be set after the shortcuts are built.
      if (sink_ != nullptr) sink_->SendCommand(id);
    });
  }
}

bool CMainFrame::OnCommand(int id) {
  switch (id) {
    case kViewStatusBar:
      // isHidden tells the bar's own state; isVisible would also be false while the whole window
      // is hidden.
      statusBar()->setVisible(statusBar()->isHidden());
      return true;
    case kViewToolbars:
      Toolbars().ShowActiveBars(-1);
      return true;
    case kNextPane:
      CyclePane(1);
      return true;
    case kPreviousPane:
      CyclePane(-1);
      return true;
    case kViewMoveVertical:
      viewBase_->StartKeyboardMove();
      return true;
    case kViewMoveHorizontal:
      mainSplit_->StartKeyboardMove();
      return true;
    case kAppExit:
      // Going through close lets closeEvent ask the close check and store the layout.
      close();
      return true;
    default:
      return false;
  }
}

bool CMainFrame::OnUpdateCommand(int, CommandUi&) {
  // The program's rule answers for every command of this window.
  return false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // A refusal leaves before anything is stored. Once closing_ is set, a further close event
  // neither asks nor stores again.
  if (!closing_ && closeCheck_ && !closeCheck_()) {
    event->ignore();
    return;
  }
  if (!closing_) {
    closing_ = true;
    viewBase_->StoreProportion();
    mainSplit_->StoreProportion();
    // A minimized or maximized window stores the rectangle it would return to; an empty one is not
    // written, so the older value stays.
    QRect normal = isMinimized() || isMaximized() ? normalGeometry() : geometry();
    if (normal.width() > 0 && normal.height() > 0) {
      SettingsSection().SetBinary("AppWin", EncodeAppWindow({normal.x(), normal.y(), normal.width(), normal.height()}));
    }
  }
  CBaseFrame::closeEvent(event);
}
