/*
 * Mirrors the folder model's tree in a tree widget, matching items to folders by node id and
 * reusing them instead of rebuilding. Sync walks the model from its roots, has SyncChildren
 * correct a parent's items before Paint refreshes them, then restores the open branches and
 * current item that the view loses when items are taken out. Selection changes arrive in
 * OnCurrentChanged, where syncing_ separates the program's changes from the user's and
 * fromKeyboard_ tells how the user made them.
 */
#include "ftp/app/views/DList.h"

#include "ftp/app/views/FolderImages.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

// kImageRole takes the next role up, so an item's id and its picture index never overwrite each
// other.
constexpr int kIdRole = Qt::UserRole;

// Restores the flag on every way out, so that a report the model makes while the tree is
// changing cannot leave it set.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = old_; }

 private:
  bool& flag_;
  // Restoring the old value rather than false lets guards nest: an inner one leaves the flag true
  // for the outer one.
  bool old_;
};

}  // namespace

DList::DList(const CFolderTree& tree, QWidget* parent) : QTreeWidget(parent), tree_(tree) {
  setColumnCount(1);
  header()->hide();
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setIconSize(QSize(16, 16));
  setAccessibleName(tr("Folders"));
  // Nothing is dragged out of the tree; local files dropped onto a folder are taken by
  // whoever watches the viewport, which names the folder under the cursor through IdOf.
  setDragDropMode(QAbstractItemView::NoDragDrop);
  connect(this, &QTreeWidget::currentItemChanged, this, &DList::OnCurrentChanged);
  // expanded_ follows the view even during a sync; only the signal is held back then.
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    expanded_.insert(IdOf(item));
    if (!syncing_) emit ExpandedChanged(IdOf(item), true);
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    expanded_.erase(IdOf(item));
    if (!syncing_) emit ExpandedChanged(IdOf(item), false);
  });
}

NodeId DList::IdOf(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kIdRole).value<NodeId>() : kNoNode;
}

QTreeWidgetItem* DList::ItemOf(NodeId id) const {
  auto found = items_.find(id);
  return found == items_.end() ? nullptr : found->second;
}

NodeId DList::CurrentFolder() const { return IdOf(currentItem()); }

// The new item has no parent yet, so the caller must put it into the tree; items_ only refers to
// items and does not own them.
QTreeWidgetItem* DList::MakeItem(NodeId id) {
  auto* item = new QTreeWidgetItem;
  item->setData(0, kIdRole, QVariant::fromValue(id));
  items_[id] = item;
  return item;
}

// Drops the whole subtree from the lookups, because deleting an item also deletes its children and
// would leave dangling pointers in items_. Call it before the delete.
void DList::Forget(QTreeWidgetItem* item) {
  std::vector<QTreeWidgetItem*> pending{item};
  while (!pending.empty()) {
    QTreeWidgetItem* next = pending.back();
    pending.pop_back();
    for (int i = 0; i < next->childCount(); ++i) pending.push_back(next->child(i));
    const NodeId id = IdOf(next);
    items_.erase(id);
    expanded_.erase(id);
    if (current_ == id) current_ = kNoNode;
  }
}

void DList::Paint(QTreeWidgetItem* item, const TreeItem& node) {
  const QString text = QString::fromStdString(node.text);
  if (item->text(0) != text) item->setText(0, text);
  // The open-folder picture stands for the tree control's selected image.
  const int image = node.id == current_ ? node.selectedImage : node.image;
  const QVariant shown = item->data(0, kImageRole);
  // The validity test matters for image 0: a new item has no data in this role, which toInt also
  // reads as 0, so its icon would never be set.
  if (!shown.isValid() || shown.toInt() != image) {
    item->setData(0, kImageRole, image);
    item->setIcon(0, FolderImage(image));
  }
}

void DList::Sync() {
  FlagGuard guard(syncing_);
  // Taking items out can move the current item and so overwrite current_; the copy remembers which
  // folder to return to.
  const NodeId current = current_;
  // Level by level without recursion: a deep tree must not use up the stack.
  std::vector<std::pair<QTreeWidgetItem*, const std::vector<NodeId>*>> pending{{nullptr, &tree_.RootItems()}};
  while (!pending.empty()) {
    const auto [parent, ids] = pending.back();
    pending.pop_back();
    SyncChildren(parent, *ids);
    for (NodeId id : *ids) {
      const TreeItem* node = tree_.Item(id);
      QTreeWidgetItem* item = ItemOf(id);
      if (!node || !item) continue;
      Paint(item, *node);
      pending.emplace_back(item, &node->children);
    }
  }
  // Iterates over a copy, since setExpanded fires the handler that inserts into expanded_.
  for (NodeId id : std::vector<NodeId>(expanded_.begin(), expanded_.end())) {
    if (QTreeWidgetItem* item = ItemOf(id); item && !item->isExpanded()) item->setExpanded(true);
  }
  if (QTreeWidgetItem* item = ItemOf(current); item && currentItem() != item) setCurrentItem(item);
  // If the folder is gone, whatever item the view made current instead is adopted.
  current_ = IdOf(currentItem());
}

void DList::SyncChildren(QTreeWidgetItem* parent, const std::vector<NodeId>& ids) {
  const int count = parent ? parent->childCount() : topLevelItemCount();
  bool same = count == static_cast<int>(ids.size());
  for (int i = 0; same && i < count; ++i) {
    same = IdOf(parent ? parent->child(i) : topLevelItem(i)) == ids[static_cast<std::size_t>(i)];
  }
  // With items 1, 2, 3 and ids 3, 1, 4 the first comparison fails: all three are taken out, 2 is
  // deleted, 3 and 1 are reused with their subtrees, and 4 is created.
  if (!same) {
    QList<QTreeWidgetItem*> taken;
    if (parent) {
      taken = parent->takeChildren();
    } else {
      while (topLevelItemCount() > 0) taken.append(takeTopLevelItem(0));
    }
    const std::unordered_set<NodeId> wanted(ids.begin(), ids.end());
    for (QTreeWidgetItem* item : taken) {
      if (wanted.count(IdOf(item)) == 0) {
        Forget(item);
        delete item;
      }
    }
    QList<QTreeWidgetItem*> ordered;
    std::vector<NodeId> opened;
    for (NodeId id : ids) {
      QTreeWidgetItem* item = ItemOf(id);
      if (!item) {
        item = MakeItem(id);
        // A tree loaded from the site file comes back opened where it was.
        if (const TreeItem* node = tree_.Item(id); node && node->expanded) opened.push_back(id);
      }
      ordered.append(item);
    }
    if (parent) {
      parent->addChildren(ordered);
    } else {
      addTopLevelItems(ordered);
    }
    // Only noted here: a new item has no children until Sync reaches it, so Sync expands it at the
    // end.
    expanded_.insert(opened.begin(), opened.end());
  }
}

void DList::SelectFolder(NodeId folder) {
  QTreeWidgetItem* item = ItemOf(folder);
  if (!item) {
    // The model may hold a folder that the widget has not picked up yet.
    Sync();
    item = ItemOf(folder);
  }
  if (!item) return;
  FlagGuard guard(syncing_);
  setCurrentItem(item);
  scrollToItem(item);
}

void DList::OpenFolder(NodeId folder) {
  QTreeWidgetItem* item = ItemOf(folder);
  if (!item) return;
  // No guard here, so the handler is told, unless the folder is already current and nothing
  // changes.
  setCurrentItem(item);
  item->setExpanded(true);
  scrollToItem(item);
}

void DList::OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  // Set before painting, because Paint compares against it: the previous item gets its plain
  // picture, the new one its selected picture.
  current_ = IdOf(current);
  for (QTreeWidgetItem* item : {previous, current}) {
    if (const TreeItem* node = tree_.Item(IdOf(item)); node && item) Paint(item, *node);
  }
  if (syncing_ || !current || !onSelect_) return;
  if (!onSelect_(current_, fromKeyboard_) && previous) {
    // Going back re-enters this method, which repaints both items and stops at the syncing_ test,
    // so the handler is not asked again.
    FlagGuard guard(syncing_);
    setCurrentItem(previous);
  }
}

void DList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    emit DeletePressed();
    return;
  }
  // The base class moves the current item inside this call, so OnCurrentChanged sees the flag
  // while it is set.
  FlagGuard keyboard(fromKeyboard_);
  QTreeWidget::keyPressEvent(event);
}

bool DList::focusNextPrevChild(bool next) {
  QWidget* target = next ? next_ : previous_;
  if (!target) return QTreeWidget::focusNextPrevChild(next);
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void DList::SetNeighbours(QWidget* next, QWidget* previous) {
  next_ = next;
  previous_ = previous;
}
