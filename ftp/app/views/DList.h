#pragma once
// The remote folder tree: the host, the top folder and one item per remote folder, each
// with the picture of its state. It follows the folder model's tree and reports the
// user's selections; the model decides what a selection does.

#include "ftp/app/model/FolderTree.h"

#include <QTreeWidget>

#include <functional>
#include <unordered_map>
#include <unordered_set>

class DList : public QTreeWidget {
  Q_OBJECT

 public:
  // Told of each selection the user makes; false refuses it and the previous item comes
  // back.
  using SelectionHandler = std::function<bool(NodeId folder, bool fromKeyboard)>;

  // An item's data in this role is the folder model's image index it shows.
  static constexpr int kImageRole = Qt::UserRole + 1;

  explicit DList(const CFolderTree& tree, QWidget* parent = nullptr);
  void SetSelectionHandler(SelectionHandler handler) { onSelect_ = std::move(handler); }

  // Follows the model's tree: items appear, go, are renamed, reordered and repainted.
  void Sync();
  // Makes `folder` the current item as the application, not the user, did it: the
  // selection handler is not told.
  void SelectFolder(NodeId folder);
  // Selects and expands `folder` as if the user had clicked it.
  void OpenFolder(NodeId folder);
  NodeId CurrentFolder() const;
  NodeId IdOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemOf(NodeId id) const;

  // Tab moves the focus to `next`, Shift+Tab to `previous` (the file list and the log).
  void SetNeighbours(QWidget* next, QWidget* previous);

 signals:
  void DeletePressed();
  // The user opened or closed a folder; the site file keeps it.
  void ExpandedChanged(NodeId folder, bool expanded);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // Makes the children of `parent` (the top level for none) the items `ids`, in order.
  void SyncChildren(QTreeWidgetItem* parent, const std::vector<NodeId>& ids);
  QTreeWidgetItem* MakeItem(NodeId id);
  void Forget(QTreeWidgetItem* item);
  void Paint(QTreeWidgetItem* item, const TreeItem& node);
  void OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

  const CFolderTree& tree_;
  SelectionHandler onSelect_;
  std::unordered_map<NodeId, QTreeWidgetItem*> items_;
  std::unordered_set<NodeId> expanded_;
  NodeId current_ = kNoNode;
  // Set while the application changes the tree, so that the changes are not the user's.
  bool syncing_ = false;
  bool fromKeyboard_ = false;
  QWidget* next_ = nullptr;
  QWidget* previous_ = nullptr;
};
