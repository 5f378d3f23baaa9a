#include "ftp/app/views/FLView.h"

#include "framework/listctrl/BaseListCtrl.h"
#include "framework/textview/FindDialog.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/commands/MenuLayout.h"
#include "ftp/app/views/CommandMenu.h"
#include "ftp/app/views/DetailsColumns.h"
#include "ftp/app/views/FileRowModel.h"
#include "ftp/app/views/ViewPrompter.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr std::chrono::milliseconds kAppendInterval{100};
constexpr int kLargeCellWidth = 96;
constexpr int kLargeCellHeight = 68;
constexpr int kSmallCellWidth = 150;
constexpr int kSmallCellHeight = 22;

}  // namespace

FLView::FLView(CFolderModel& model, QWidget* parent)
    : QWidget(parent), model_(model), look_(ReadListType()), list_(new framework::CBaseListCtrl(this)),
      rows_(new CFileRowModel(model.Files(), this)), prompter_(&DefaultViewPrompter()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  setFocusProxy(list_);
  list_->setFocusPolicy(Qt::StrongFocus);
  list_->setAccessibleName(tr("Files"));
  list_->SetModel(rows_);
  list_->SetSmallIconSize(QSize(16, 16));

  QTreeView* details = list_->DetailsView();
  details->setAccessibleName(tr("Files"));
  details->header()->setSectionsClickable(true);
  details->header()->setSortIndicatorShown(true);
  columns_ = new CDetailsColumns(details, this);
  QListView* icons = list_->IconView();
  icons->setAccessibleName(tr("Files"));
  // A folder of many thousand files is laid out a batch at a time between other events.
  icons->setLayoutMode(QListView::Batched);
  icons->setBatchSize(500);
  icons->setWordWrap(true);
  // Files are dragged out of the list and local files dropped into it; what a drag carries
  // and what a drop does is decided by whoever takes the list control's drags and watches
  // the views' viewports.
  details->setDragEnabled(true);

  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(details), static_cast<QAbstractItemView*>(icons)}) {
    view->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { Open(); });
  }
  connect(details->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { SortBy(static_cast<ListColumn>(column)); });
  connect(list_, &framework::CBaseListCtrl::ContextMenuRequested, this, [this](const QPoint& globalPos) {
    ShowPopupMenu(list_->ActiveView()->viewport()->mapFromGlobal(globalPos));
  });
  connect(list_->SelectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { OnSelectionChanged(); });
  connect(list_->SelectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { OnCurrentChanged(current); });

  appendTimer_.setSingleShot(true);
  appendTimer_.setInterval(kAppendInterval);
  connect(&appendTimer_, &QTimer::timeout, this, [this] { SyncRows(); });

  model_.Files().SetSortColumn(look_.sortColumn);
  ApplyLook();
  OnMessagePaneChanged();
}

FLView::~FLView() {
  columns_->Save();
  look_.sortColumn = model_.Files().SortColumn();
  WriteListType(look_);
}

void FLView::SetPrompter(CViewPrompter* prompter) { prompter_ = prompter ? prompter : &DefaultViewPrompter(); }

void FLView::SetNeighbours(QWidget* next, QWidget* previous) {
  next_ = next;
  previous_ = previous;
}

void FLView::ApplyLook() {
  const bool hadFocus = list_->ActiveView()->hasFocus();
  list_->SetViewType(ListCtrlViewType(look_.mode));
  list_->setFocusProxy(list_->ActiveView());
  QListView* icons = list_->IconView();
  // Names sit on a grid, so that a row of icons stays a row whatever the names' lengths:
  // large icons with the name below, small icons with the name beside them, in rows.
  switch (look_.mode) {
    case ListViewMode::LargeIcons:
      icons->setGridSize(QSize(kLargeCellWidth, kLargeCellHeight));
      break;
    case ListViewMode::SmallIcons:
      icons->setViewMode(QListView::ListMode);
      icons->setFlow(QListView::LeftToRight);
      icons->setGridSize(QSize(kSmallCellWidth, kSmallCellHeight));
      break;
    case ListViewMode::List:
    case ListViewMode::Details:
      icons->setGridSize(QSize());
      icons->setMovement(QListView::Static);
      break;
  }
  if (look_.mode == ListViewMode::LargeIcons || look_.mode == ListViewMode::SmallIcons) {
    // Arranged icons flow again whenever the pane changes size; free ones stay put.
    icons->setMovement(look_.autoArrange ? QListView::Static : QListView::Free);
    icons->setResizeMode(look_.autoArrange ? QListView::Adjust : QListView::Fixed);
  }
  // The movement setting turns dragging and dropping on and off with it; files leave and
  // arrive in every mode.
  icons->setDragEnabled(true);
  icons->viewport()->setAcceptDrops(true);
  list_->DetailsView()->header()->setSortIndicator(static_cast<int>(model_.Files().SortColumn()), Qt::AscendingOrder);
  if (hadFocus) list_->ActiveView()->setFocus();
}

void FLView::SetViewMode(ListViewMode mode) {
  look_.mode = mode;
  ApplyLook();
}

void FLView::SetAutoArrange(bool on) {
  look_.autoArrange = on;
  ApplyLook();
}

void FLView::SortBy(ListColumn column) {
  model_.SortList(column);
  list_->DetailsView()->header()->setSortIndicator(static_cast<int>(column), Qt::AscendingOrder);
}

void FLView::OnShownFolderChanged() { rows_->ResetFileTypes(); }

void FLView::OnMessagePaneChanged() {
  const std::optional<std::string>& text = model_.MessagePane();
  list_->ShowMessagePane(!text.has_value(), text ? QString::fromStdString(*text) : QString());
}

void FLView::OnFileListChanged() {
  if (model_.Files().Rows().empty()) rows_->ResetFileTypes();
  // The first rows of a listing show at once, those after them with the next batch; a
  // new fill and repainted rows show at once too.
  const bool added = static_cast<int>(model_.Files().Rows().size()) > rows_->rowCount();
  if (rows_->RefillPending() || rows_->rowCount() == 0 || !added) {
    SyncRows();
  } else if (!appendTimer_.isActive()) {
    appendTimer_.start();
  }
}

void FLView::SyncRows() {
  appendTimer_.stop();
  // A new fill or a new order brings the model's selection along; rows streaming in at
  // the end leave the user's selection as it is.
  if (rows_->Sync()) ApplyModelSelection();
  columns_->FitToContents();
}

void FLView::ApplyModelSelection() {
  applyingSelection_ = true;
  QItemSelectionModel* selection = list_->SelectionModel();
  QItemSelection wanted;
  const std::vector<FileRow>& rows = model_.Files().Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].selected) continue;
    std::size_t end = i;
    while (end + 1 < rows.size() && rows[end + 1].selected) ++end;
    wanted.select(rows_->index(static_cast<int>(i), 0),
                  rows_->index(static_cast<int>(end), CFileRowModel::kColumnCount - 1));
    i = end;
  }
  selection->select(wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (const std::optional<std::size_t> focused = model_.Files().Focused()) {
    const QModelIndex index = rows_->index(static_cast<int>(*focused), 0);
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    list_->ActiveView()->scrollTo(index);
  }
  applyingSelection_ = false;
}

void FLView::OnSelectionChanged() {
  if (applyingSelection_) return;
  // The model's rows carry the selection too: its find and the next fill start from it.
  CFileList& files = model_.Files();
  files.ClearSelection();
  for (const QItemSelectionRange& range : list_->SelectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) files.SetSelected(static_cast<std::size_t>(row), true);
  }
}

void FLView::OnCurrentChanged(const QModelIndex& current) {
  if (applyingSelection_) return;
  model_.Files().SetFocused(current.isValid() ? std::optional<std::size_t>(current.row()) : std::nullopt);
}

std::vector<std::string> FLView::SelectedFileNames() const {
  std::vector<std::string> names;
  for (const FileRow& row : model_.Files().Rows()) {
    if (row.selected && !row.IsFolder()) names.push_back(row.name);
  }
  return names;
}

std::vector<std::string> FLView::SelectedFolderNames() const {
  std::vector<std::string> names;
  for (const FileRow& row : model_.Files().Rows()) {
    if (row.selected && row.IsFolder()) names.push_back(row.name);
  }
  return names;
}

std::int64_t FLView::SelectedFileCount() const { return model_.Files().SelectedFiles(); }

std::int64_t FLView::SelectedFolderCount() const { return model_.Files().SelectedFolders(); }

void FLView::Open() {
  const std::vector<FileRow>& rows = model_.Files().Rows();
  const FileRow* folder = nullptr;
  int folders = 0;
  bool files = false;
  for (const FileRow& row : rows) {
    if (!row.selected) continue;
    if (row.IsFolder()) {
      folder = &row;
      ++folders;
    } else {
      files = true;
    }
  }
  if (folders == 0) {
    if (files && sink_) sink_->SendCommand(ftpcmd::kItemRetrieveFile);
    return;
  }
  // Files beside one folder are left alone; two folders or more open nothing.
  if (folders == 1 && openFolder_ && model_.Tree().Contains(folder->folder)) openFolder_(folder->folder);
}

void FLView::SelectAll() {
  list_->ActiveView()->selectAll();
  list_->ActiveView()->setFocus();
}

void FLView::InvertSelection() {
  const int rows = rows_->rowCount();
  if (rows > 0) {
    const QItemSelection all(rows_->index(0, 0), rows_->index(rows - 1, CFileRowModel::kColumnCount - 1));
    list_->SelectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
  }
  list_->ActiveView()->setFocus();
}

void FLView::Find() {
  framework::FindOptions options;
  options.text = model_.Files().FindText();
  options.down = model_.Files().LastFindOptions().down;
  options.matchCase = model_.Files().LastFindOptions().matchCase;
  options.wholeWord = model_.Files().LastFindOptions().wholeWord;
  // Window-modal: the main window takes no input until the dialog is closed, without a
  // loop of its own.
  auto* dialog = new framework::CFindDialog(window(), options);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
    list_->ActiveView()->setFocus();
    if (result != QDialog::Accepted) return;
    const framework::FindOptions chosen = dialog->Options();
    ShowFindResult(model_.Files().Find(chosen.text, {chosen.down, chosen.matchCase, chosen.wholeWord}));
  });
  dialog->open();
}

void FLView::FindNext() {
  if (model_.Files().FindText().empty()) {
    Find();
    return;
  }
  ShowFindResult(model_.Files().FindNext());
}

void FLView::ShowFindResult(std::optional<std::size_t> row) {
  if (!row) {
    prompter_->ShowNotFound(this, model_.Files().FindText());
    return;
  }
  // The model has selected and focused the match; the list follows, with the rows that
  // were still waiting for their batch.
  SyncRows();
  ApplyModelSelection();
}

void FLView::ShowPopupMenu(const QPoint& viewportPos) {
  if (!sink_) return;
  QWidget* viewport = list_->ActiveView()->viewport();
  const bool overItem = list_->HitTest(viewportPos) >= 0;
  QMenu* menu = overItem ? BuildCommandMenu(ftpcmd::FilesPopup(), *sink_, this, ftpcmd::kItemRetrieveFile)
                         : BuildCommandMenu(ftpcmd::ListSpacePopup(), *sink_, this);
  prompter_->ShowMenu(menu, viewport->mapToGlobal(viewportPos));
}

void FLView::ShowKeyboardPopup() {
  QAbstractItemView* view = list_->ActiveView();
  QPoint at = view->viewport()->rect().center();
  const QModelIndexList selected = list_->SelectionModel()->selectedRows();
  if (!selected.isEmpty()) {
    QModelIndex first = selected.front();
    for (const QModelIndex& index : selected) {
      if (index.row() < first.row()) first = index;
    }
    at = view->visualRect(first).center();
  }
  ShowPopupMenu(at);
}

void FLView::SelectCurrentOnKeyboardFocus(Qt::FocusReason reason) {
  // Reached with the keyboard and nothing selected: the item with the focus frame becomes
  // the selection, so that Return, Delete and the popup act on what the user sees.
  if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason) return;
  QItemSelectionModel* selection = list_->SelectionModel();
  QAbstractItemModel* rows = list_->ActiveView()->model();
  if (!selection || !rows || rows->rowCount() == 0 || selection->hasSelection()) return;
  QModelIndex current = selection->currentIndex();
  if (!current.isValid()) current = rows->index(0, 0);
  selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FLView::HandleDelete() {
  if (sink_) sink_->SendCommand(ftpcmd::kEditDelete);
}

bool FLView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (modifiers != Qt::NoModifier) break;
        Open();
        return true;
      case Qt::Key_Delete:
        if (modifiers != Qt::NoModifier) break;
        HandleDelete();
        return true;
      case Qt::Key_Tab:
        if (!next_ || modifiers != Qt::NoModifier) break;
        next_->setFocus(Qt::TabFocusReason);
        return true;
      case Qt::Key_Backtab:
        if (!previous_) break;
        previous_->setFocus(Qt::BacktabFocusReason);
        return true;
      case Qt::Key_F10:
        if (modifiers != Qt::ShiftModifier) break;
        ShowKeyboardPopup();
        return true;
      case Qt::Key_Menu:
        if (modifiers != Qt::NoModifier) break;
        ShowKeyboardPopup();
        return true;
      default:
        break;
    }
  } else if (event->type() == QEvent::FocusIn) {
    SelectCurrentOnKeyboardFocus(static_cast<QFocusEvent*>(event)->reason());
  } else if (event->type() == QEvent::ContextMenu &&
             static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
    ShowKeyboardPopup();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool FLView::OnCommand(int id) {
  if (const int mode = ftpcmd::ViewModeOf(id); mode >= 0) {
    SetViewMode(static_cast<ListViewMode>(mode));
    return true;
  }
  if (const int column = ftpcmd::SortColumnOf(id); column >= 0) {
    SortBy(static_cast<ListColumn>(column));
    return true;
  }
  switch (id) {
    case ftpcmd::kViewAutoArrange:
      SetAutoArrange(!look_.autoArrange);
      return true;
    case ftpcmd::kEditSelectAll:
      SelectAll();
      return true;
    case ftpcmd::kEditInvertSelection:
      InvertSelection();
      return true;
    case ftpcmd::kEditFind:
      Find();
      return true;
    case ftpcmd::kEditFindNext:
      FindNext();
      return true;
    default:
      return false;
  }
}

bool FLView::OnUpdateCommand(int /*id*/, CommandUi& /*ui*/) { return false; }
