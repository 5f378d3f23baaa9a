/*
 * Lists transferred files in a window and lets the user open, rename, trash or drag them out. A
 * row keeps its full path, check result and success flag as hidden data in its first cell;
 * FillEntryTexts derives the visible texts, icon and tooltip from these and from the file on disk.
 * Name edits come back through the model's dataChanged signal, where fillingTexts_ tells the
 * window's own writes from the user's. Closing saves the placement and empties the list, and a
 * later AddEntry can show the same window again.
 */
#include "framework/history/SummaryWnd.h"

#include "framework/history/SummaryPlacement.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/PathHelpers.h"
#include "framework/text/ResText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QDateTime>
#include <QDrag>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <mutex>

#include <algorithm>

namespace {

// Both roles sit on the name cell beside the path. They keep the outcome of the transfer, so that
// FillEntryTexts can rebuild the icon and tooltip long after AddEntry returned.
constexpr int kCheckRole = Qt::UserRole + 2;
constexpr int kSucceededRole = Qt::UserRole + 3;
enum Column { kName = 0, kFolder, kSize, kType, kModified };

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A failed transfer gets a red cross at the icon's lower left, a flagged file an amber
// warning sign.
QIcon WithOverlay(const QIcon& base, bool failed) {
  // A null icon has no pixmap to paint on, so a new one is used; its pixels start undefined, hence
  // the transparent fill.
  QPixmap pixmap = base.isNull() ? QPixmap(16, 16) : base.pixmap(16, 16);
  if (base.isNull()) pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF badge(0, 7, 9, 9);
  if (failed) {
    painter.setBrush(QColor(0xC6, 0x28, 0x28));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(badge);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.drawLine(QPointF(2.5, 9.5), QPointF(6.5, 13.5));
    painter.drawLine(QPointF(6.5, 9.5), QPointF(2.5, 13.5));
  } else {
    const QPointF triangle[] = {{4.5, 7}, {9, 16}, {0, 16}};
    painter.setBrush(QColor(0xF9, 0xA8, 0x25));
    painter.setPen(QPen(QColor(0x5D, 0x40, 0x37), 0.8));
    painter.drawPolygon(triangle, 3);
    painter.setPen(QPen(Qt::black, 1.4));
    painter.drawLine(QPointF(4.5, 10), QPointF(4.5, 13));
    painter.drawPoint(QPointF(4.5, 14.8));
  }
  return QIcon(pixmap);
}

QString CheckText(CheckResult result) {
  switch (result) {
    case CheckResult::Clean: return QString();
    case CheckResult::Found: return QStringLiteral("A virus was found in this file.");
    case CheckResult::NotExamined: return QStringLiteral("This file could not be checked for viruses.");
  }
  return QString();
}

class SummaryKey {
 public:
  SummaryKey() : key_(CSettingsKey::Root::CurrentUser) { key_.ChangeKey("SummaryWindow"); }
  std::optional<int> Get(const char* name) {
    if (!key_.ValueExists(name)) return std::nullopt;
    // An offset is negative when the history lies left of or above the main window. Set stores -20
    // as the unsigned 4294967276, and this cast turns it back into -20.
    return static_cast<int32_t>(key_.GetDword(name));
  }
  void Set(const char* name, int value) { key_.SetDword(name, static_cast<uint32_t>(value)); }

 private:
  CSettingsKey key_;
};

}  // namespace

// A window of its own: assistive technology is told it is one, not a pane of another.
static QAccessibleInterface* HistoryWindowFactory(const QString&, QObject* object) {
  if (auto* window = dynamic_cast<CSummaryWnd*>(object)) return new QAccessibleWidget(window, QAccessible::Window);
  return nullptr;
}

CSummaryWnd::CSummaryWnd(QWidget* mainWindow, CShellOpener& opener, CHistoryPrompter& prompter)
    : QWidget(mainWindow, Qt::Window),
      mainWindow_(mainWindow),
      opener_(opener),
      prompter_(prompter),
      list_(new framework::CBaseListCtrl(this)) {
  static std::once_flag factory;
  std::call_once(factory, [] { QAccessible::installFactory(HistoryWindowFactory); });
  // A new entry shows the window; the keyboard stays where the user is working.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(Q(LoadResText(92)));
  setWindowIcon(QIcon::fromTheme(QStringLiteral("dialog-information")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  list_->SetViewType(framework::CBaseListCtrl::kReport);
  list_->SetSmallIconSize(QSize(16, 16));
  list_->setAccessibleName(Q(LoadResText(92)));
  list_->DetailsView()->setAccessibleName(Q(LoadResText(92)));
  // These calls must follow the order of the Column enum: AddColumn hands out the next index each
  // time, and FillEntryTexts writes cells by enum value.
  list_->AddColumn(Q(LoadResText(56)), 120);
  list_->AddColumn(Q(LoadResText(57)), 120);
  list_->AddColumn(Q(LoadResText(58)), 50, Qt::AlignRight);
  list_->AddColumn(Q(LoadResText(59)), 120);
  list_->AddColumn(Q(LoadResText(60)), 180);
  // Only the Rename command starts editing a name.
  list_->DetailsView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Entries are dragged out as their files, to a file manager or another program.
  list_->DetailsView()->setDragEnabled(true);
  list_->IconView()->setDragEnabled(true);
  // QDrag takes ownership of the mime data. With no existing file selected nothing starts, and the
  // icon view's own drag does not step in, as StartDrag reports true whenever a starter is set.
  list_->SetDragStarter([this] {
    if (QMimeData* data = DragDataOfSelection()) {
      auto* drag = new QDrag(this);
      drag->setMimeData(data);
      drag->exec(Qt::CopyAction);
    }
  });

  list_->DetailsView()->installEventFilter(this);
  connect(list_->DetailsView(), &QAbstractItemView::doubleClicked, this, [this] { OpenSelected(); });
  connect(list_, &framework::CBaseListCtrl::ContextMenuRequested, this,
          [this](const QPoint& at) { ShowContextMenu(at); });
  list_->DetailsView()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_->DetailsView(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    ShowContextMenu(list_->DetailsView()->viewport()->mapToGlobal(at));
  });
  // An edited name arrives here as a text change in the first column. The role test ignores
  // changes of path, icon or tooltip, and fillingTexts_ keeps a refill of the row from entering
  // RenameFromLabel.
  connect(list_->Model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex&, const QList<int>& roles) {
            const bool text = roles.isEmpty() || roles.contains(Qt::EditRole) ||
                              roles.contains(Qt::DisplayRole);
            if (!fillingTexts_ && text && topLeft.column() == kName) RenameFromLabel(topLeft.row());
          });
  Place();
}

CSummaryWnd::~CSummaryWnd() = default;

int CSummaryWnd::EntryCount() const { return list_->Model()->rowCount(); }

std::string CSummaryWnd::EntryPath(int entry) const {
  return list_->ItemData(entry).toString().toStdString();
}

// The hidden data goes in before the texts, because FillEntryTexts reads the path, the check
// result and the success flag back from the row.
void CSummaryWnd::AddEntry(const std::string& path, CheckResult checkResult, bool succeeded) {
  fillingTexts_ = true;
  const int entry = list_->InsertItem(-1, std::vector<QString>(5));
  list_->SetItemData(entry, Q(path));
  QAbstractItemModel* model = list_->Model();
  model->setData(model->index(entry, kName), static_cast<int>(checkResult), kCheckRole);
  model->setData(model->index(entry, kName), succeeded, kSucceededRole);
  fillingTexts_ = false;
  FillEntryTexts(entry);
  // A window that is already showing is left as it is. While the main window is hidden the entry
  // is only listed; while it is minimised the history appears minimised too.
  if (!isVisible() && (mainWindow_ == nullptr || mainWindow_->isVisible())) {
    if (mainWindow_ != nullptr && mainWindow_->isMinimized()) {
      showMinimized();
    } else {
      showNormal();
    }
  }
}

// Serves new, renamed and refreshed entries, and undoes a refused rename. It ends by clearing
// fillingTexts_, so a caller that set the flag itself cannot count on it afterwards.
void CSummaryWnd::FillEntryTexts(int entry) {
  fillingTexts_ = true;
  QAbstractItemModel* model = list_->Model();
  const std::string path = EntryPath(entry);
  const FolderAndName parts = SplitFolderAndName(path);
  const QFileInfo file(Q(path));
  auto set = [&](int column, const QString& text) {
    model->setData(model->index(entry, column), text);
  };
  set(kName, Q(parts.name));
  set(kFolder, Q(parts.folder));
  QIcon icon;
  if (file.exists()) {
    const FileTypeInfo type = types_.GetFileTypeInfo(path);
    set(kSize, Q(format_.Size(static_cast<uint64_t>(file.size()))));
    set(kType, Q(type.typeName));
    set(kModified, Q(format_.DateTime(file.lastModified().toSecsSinceEpoch(), false)));
    icon = types_.Icon(type.imageIndex);
  } else {
    set(kSize, QString());
    set(kType, QString());
    set(kModified, QString());
  }
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_FileIcon);
  const QModelIndex name = model->index(entry, kName);
  const auto check = static_cast<CheckResult>(name.data(kCheckRole).toInt());
  // A failed transfer outranks a virus finding: only the cross is drawn, though the tooltip still
  // gives the check text.
  if (!name.data(kSucceededRole).toBool()) {
    icon = WithOverlay(icon, true);
  } else if (check != CheckResult::Clean) {
    icon = WithOverlay(icon, false);
  }
  list_->SetItemImage(entry, icon);
  model->setData(name, CheckText(check), Qt::ToolTipRole);
  fillingTexts_ = false;
}

// Goes from the last row to the first, since a removal shifts the rows after it: when row 2 of 0
// to 3 goes, row 3 has already been handled. A failed transfer that left no file is dropped too.
void CSummaryWnd::RefreshEntries() {
  format_.Reload();
  for (int entry = EntryCount() - 1; entry >= 0; --entry) {
    if (QFileInfo::exists(Q(EntryPath(entry)))) {
      FillEntryTexts(entry);
    } else {
      list_->Model()->removeRow(entry);
    }
  }
}

// Sorted because the selection model promises no row order and DeleteSelected needs ascending
// rows.
std::vector<int> CSummaryWnd::SelectedEntries() const {
  std::vector<int> entries;
  for (const QModelIndex& index : list_->SelectionModel()->selectedRows()) entries.push_back(index.row());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Returning true keeps the tree view from acting on the same key. Delete with Shift, Ctrl or Alt
// passes on to the view, while Enter and F2 work with any modifier.
bool CSummaryWnd::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool plain = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                          Qt::AltModifier)) == 0;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: RunCommand(kOpen); return true;
    case Qt::Key_Delete:
      if (!plain) break;
      RunCommand(kDelete);
      return true;
    case Qt::Key_F2: RunCommand(kRename); return true;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void CSummaryWnd::RunCommand(Command command) {
  switch (command) {
    case kOpen: OpenSelected(); break;
    case kDelete: DeleteSelected(); break;
    case kRename: {
      const QModelIndex current = list_->SelectionModel()->currentIndex();
      if (current.isValid()) list_->EditItemLabel(current.row());
      break;
    }
  }
}

QMimeData* CSummaryWnd::DragDataOfSelection() const {
  QList<QUrl> files;
  for (int entry : SelectedEntries()) {
    const QString path = Q(EntryPath(entry));
    if (QFileInfo::exists(path)) files << QUrl::fromLocalFile(path);
  }
  if (files.isEmpty()) return nullptr;
  auto* data = new QMimeData;
  data->setUrls(files);
  return data;
}

void CSummaryWnd::OpenSelected() {
  for (int entry : SelectedEntries()) opener_.OpenWithShell(EntryPath(entry));
}

// Asks once for the whole selection. An entry whose file is already gone is simply removed from
// the list; one that cannot be moved to the trash stays listed.
void CSummaryWnd::DeleteSelected() {
  const std::vector<int> entries = SelectedEntries();
  if (entries.empty() || !prompter_.ConfirmMoveToTrash(this, static_cast<int>(entries.size()))) return;
  // The home trash lives in the data folder; where that folder is missing Qt falls back to
  // the working directory and leaves files/ and info/ wherever the program was started.
  QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  int failures = 0;
  // From the end, so that removing an entry leaves the indices still to come in place.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    QFile file(Q(EntryPath(*it)));
    if (file.exists() && !file.moveToTrash()) {
      ++failures;
      continue;
    }
    list_->Model()->removeRow(*it);
  }
  if (failures == 0) return;
  // The count is of the entries selected, not of those left: three selected with one refused gives
  // text 64, three refused gives 63.
  const int count = static_cast<int>(entries.size());
  prompter_.ShowError(this, LoadResText(count == 1 ? 62 : failures == count ? 63 : 64));
}

// The model already holds the typed name here, so the old one is taken from the stored path.
// Editing /data/a.txt to b.txt asks for /data/b.txt; an unchanged name ends the method without
// touching the file.
void CSummaryWnd::RenameFromLabel(int entry) {
  const std::string oldPath = EntryPath(entry);
  const FolderAndName parts = SplitFolderAndName(oldPath);
  const std::string newName =
      list_->Model()->index(entry, kName).data().toString().toStdString();
  if (newName == parts.name) return;
  const std::string newPath = JoinPath(parts.folder, newName);
  // A new name is one name in the same folder, and never replaces another file.
  const bool valid = !newName.empty() && newName != "." && newName != ".." &&
                     newName.find('/') == std::string::npos && !QFileInfo::exists(Q(newPath));
  // On refusal the refill restores the old name before the message appears.
  if (!valid || !QFile::rename(Q(oldPath), Q(newPath))) {
    FillEntryTexts(entry);
    prompter_.ShowError(this, LoadResText(61));
    return;
  }
  // The path is stored first because FillEntryTexts reads it. The refill also matters for type and
  // icon, which a new extension can change.
  list_->SetItemData(entry, Q(newPath));
  FillEntryTexts(entry);
}

void CSummaryWnd::ShowContextMenu(const QPoint& globalPos) {
  if (SelectedEntries().empty()) return;
  QMenu menu(this);
  QAction* open = menu.addAction(Q(LoadResText(65)), this, [this] { RunCommand(kOpen); });
  menu.setDefaultAction(open);
  menu.addSeparator();
  menu.addAction(Q(LoadResText(66)), this, [this] { RunCommand(kDelete); });
  menu.addAction(Q(LoadResText(67)), this, [this] { RunCommand(kRename); });
  menu.exec(globalPos);
}


// The frame's corner goes to move and the client size to resize, the same measures SavePlacement
// stores, so the window does not grow by its frame each time.
void CSummaryWnd::Place() {
  SummaryKey key;
  SummaryPlacementInput input;
  if (mainWindow_ != nullptr) {
    input.mainWindow = mainWindow_->frameGeometry();
    input.mainMinimised = mainWindow_->isMinimized();
    input.frameWidth = mainWindow_->frameGeometry().width() - mainWindow_->width();
  }
  const QScreen* screen = mainWindow_ != nullptr && mainWindow_->screen() != nullptr
                              ? mainWindow_->screen()
                              : QGuiApplication::primaryScreen();
  input.desktop = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  input.xPos = key.Get("XPos");
  input.yPos = key.Get("YPos");
  input.width = key.Get("Width");
  input.height = key.Get("Height");
  const QRect placed = PlaceSummaryWindow(input);
  move(placed.topLeft());
  resize(placed.size());
}

// With the main window at (100, 50) and the history at (140, 90) the stored offset is 40, 40.
// While either is minimised nothing is written and the earlier values stay.
void CSummaryWnd::SavePlacement() {
  if (mainWindow_ == nullptr || mainWindow_->isMinimized() || isMinimized()) return;
  SummaryKey key;
  const QPoint offset = frameGeometry().topLeft() - mainWindow_->frameGeometry().topLeft();
  key.Set("XPos", offset.x());
  key.Set("YPos", offset.y());
  key.Set("Width", width());
  key.Set("Height", height());
}

// Closing hides the window without deleting it, so the rows must be removed here; otherwise the
// next AddEntry would bring the old list back.
void CSummaryWnd::closeEvent(QCloseEvent* event) {
  SavePlacement();
  list_->Model()->removeRows(0, EntryCount());
  QWidget::closeEvent(event);
}

// The window pointer turns null if the window is destroyed, and the next entry then creates
// another. Once the main window is gone, entries are dropped, as nothing could own a window.
void CLazySummaryHistory::AddEntry(const std::string& path, CheckResult checkResult,
                                   bool succeeded) {
  if (mainWindow_ == nullptr) return;
  if (window_ == nullptr) window_ = new CSummaryWnd(mainWindow_, opener_, prompter_);
  window_->AddEntry(path, checkResult, succeeded);
}
