#pragma once
// The file list pane: the subfolders and files of the folder shown, in the shared list
// control, in one of four view modes (large icons, small icons, list, details). It sorts
// by a click on a column header, opens a folder or retrieves files on Enter or a double
// click, finds names, and shows the Files or the LView popup menu. Commands that act on
// the site (retrieve, delete, paste, ...) leave through the command sink; the document
// reads the selection from here.

#include "framework/command/CommandTarget.h"
#include "ftp/app/model/FolderModel.h"
#include "ftp/app/views/ListType.h"

#include <QTimer>

class CDetailsColumns;
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CFileRowModel;
class CViewPrompter;
class QModelIndex;

namespace framework {
class CBaseListCtrl;
}

class FLView : public QWidget, public CCommandTarget {
  Q_OBJECT

 public:
  // Reads the remembered look (ListType) now and writes it back when destroyed; the model
  // (the document's) outlives the view.
  explicit FLView(CFolderModel& model, QWidget* parent = nullptr);
  ~FLView() override;

  void SetCommandSink(CCommandSink* sink) { sink_ = sink; }
  void SetPrompter(CViewPrompter* prompter);
  // Opens a subfolder: the tree selects and expands it (DLView sets this).
  void SetFolderOpener(std::function<void(NodeId)> opener) { openFolder_ = std::move(opener); }
  // Tab moves the focus to `next` (the log), Shift+Tab to `previous` (the tree).
  void SetNeighbours(QWidget* next, QWidget* previous);

  // Reports of the folder model.
  void OnFileListChanged();
  void OnMessagePaneChanged();
  void OnShownFolderChanged();

  ListViewMode ViewMode() const { return look_.mode; }
  void SetViewMode(ListViewMode mode);
  bool AutoArrange() const { return look_.autoArrange; }
  void SetAutoArrange(bool on);
  ListColumn SortColumn() const { return model_.Files().SortColumn(); }
  void SortBy(ListColumn column);

  // The selection, as the document's commands need it.
  std::vector<std::string> SelectedFileNames() const;
  std::vector<std::string> SelectedFolderNames() const;
  std::int64_t SelectedFileCount() const;
  std::int64_t SelectedFolderCount() const;

  // Enter and double click: one folder selected opens it, files alone are retrieved.
  void Open();
  void SelectAll();
  void InvertSelection();
  // The find dialog, and a search on from the focused item (F3).
  void Find();
  void FindNext();
  // The popup menu for a point of the list's viewport: the Files popup over an item, the
  // LView popup over empty space.
  void ShowPopupMenu(const QPoint& viewportPos);

  framework::CBaseListCtrl* ListCtrl() const { return list_; }
  CFileRowModel* RowModel() const { return rows_; }

  // Commands this view runs: view modes, sorting, auto arrange, Select All, Invert
  // Selection, Find and Find Next.
  bool OnCommand(int id) override;
  // Their state comes from the program's enabling rule, which reads ViewMode and friends.
  bool OnUpdateCommand(int id, CommandUi& ui) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SyncRows();
  void ApplyLook();
  void ApplyModelSelection();
  void OnSelectionChanged();
  void OnCurrentChanged(const QModelIndex& current);
  void ShowFindResult(std::optional<std::size_t> row);
  void ShowKeyboardPopup();
  void SelectCurrentOnKeyboardFocus(Qt::FocusReason reason);
  void HandleDelete();

  CFolderModel& model_;
  ListTypeValue look_;
  framework::CBaseListCtrl* list_;
  CDetailsColumns* columns_ = nullptr;
  CFileRowModel* rows_;
  CCommandSink* sink_ = nullptr;
  CViewPrompter* prompter_;
  std::function<void(NodeId)> openFolder_;
  QWidget* next_ = nullptr;
  QWidget* previous_ = nullptr;
  // Rows a listing adds at the end are shown a batch at a time: every batch makes the
  // list lay out all its rows again.
  QTimer appendTimer_;
  // Set while the view copies the model's selection into the list control.
  bool applyingSelection_ = false;
};
