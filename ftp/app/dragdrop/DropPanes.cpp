/*
 * Turns a cursor position over the folder tree or the file list into a DropSpot, and marks the
 * drop target from such a spot. SpotAt looks up what lies under the cursor and gives Elsewhere,
 * Folder with a full remote path, or Refused when a folder is there but its path cannot be told.
 * Highlight does nothing while the target stays the same, so it can be called at every move.
 * AutoScroll works from the position and makes at most one step per call, so the caller sets the
 * pace.
 */
#include "ftp/app/dragdrop/DropPanes.h"

#include "framework/listctrl/BaseListCtrl.h"
#include "ftp/app/model/FileList.h"
#include "ftp/app/views/DList.h"
#include "ftp/engine/session/FtpEngine.h"

#include <QAbstractItemModel>
#include <QScrollBar>

namespace {

// The longest remote folder path a drop goes to.
constexpr std::size_t kFolderPathLength = 1024;

}  // namespace

DropSpot CTreeDropPane::SpotAt(const QPoint& viewportPos) const {
  QTreeWidgetItem* item = tree_.itemAt(viewportPos);
  const NodeId id = tree_.IdOf(item);
  // The host item stands for the site, not for a folder of it.
  if (!item || id == kNoNode || item->parent() == nullptr) return {};
  DropSpot spot;
  spot.item = static_cast<std::int64_t>(id);
  const std::optional<std::string> path = folders_.FullPath(id, kFolderPathLength);
  if (!path || path->empty()) {
    spot.kind = DropSpot::Kind::Refused;
    return spot;
  }
  spot.kind = DropSpot::Kind::Folder;
  spot.folder = *path;
  return spot;
}

// The mark is kept as an id and looked up anew each time, so no pointer to a tree item is held
// between calls.
QTreeWidgetItem* CTreeDropPane::Marked() const { return marked_ == kNoNode ? nullptr : tree_.ItemOf(marked_); }

void CTreeDropPane::Highlight(const DropSpot& spot) {
  const NodeId wanted = spot.kind == DropSpot::Kind::Folder ? static_cast<NodeId>(spot.item) : kNoNode;
  if (wanted == marked_) return;
  if (QTreeWidgetItem* old = Marked()) {
    // Empty values take the item's own brushes away, so that it is drawn in the view's usual
    // colours again.
    old->setData(0, Qt::BackgroundRole, QVariant());
    old->setData(0, Qt::ForegroundRole, QVariant());
  }
  marked_ = wanted;
  if (QTreeWidgetItem* item = Marked()) {
    item->setBackground(0, tree_.palette().brush(QPalette::Highlight));
    item->setForeground(0, tree_.palette().brush(QPalette::HighlightedText));
  }
}

void CTreeDropPane::AutoScroll(const QPoint& viewportPos) {
  QTreeWidgetItem* item = tree_.itemAt(viewportPos);
  const int itemHeight = item ? tree_.visualItemRect(item).height() : tree_.fontMetrics().height();
  const int height = tree_.viewport()->height();
  // With a viewport 300 high and items 20 high, y below 20 steps up and y from 280 on steps down;
  // between them the half of the width the cursor is in decides left or right.
  if (viewportPos.y() < itemHeight) {
    tree_.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (viewportPos.y() >= height - itemHeight) {
    tree_.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  } else {
    const bool left = viewportPos.x() < tree_.viewport()->width() / 2;
    tree_.horizontalScrollBar()->triggerAction(left ? QAbstractSlider::SliderSingleStepSub
                                                    : QAbstractSlider::SliderSingleStepAdd);
  }
}

DropSpot CListDropPane::SpotAt(const QPoint& viewportPos) const {
  const int row = list_.HitTest(viewportPos);
  if (row < 0 || static_cast<std::size_t>(row) >= files_.Rows().size()) return {};
  // The view's row number is used as an index into the file list, so both must keep the same
  // order.
  const FileRow& file = files_.Rows()[static_cast<std::size_t>(row)];
  if (!file.IsFolder()) return {};
  DropSpot spot;
  spot.item = row;
  const std::optional<std::string>& current = engine_.CurrentFolder();
  if (!current || current->empty()) {
    spot.kind = DropSpot::Kind::Refused;
    return spot;
  }
  const char separator = folders_.Separator();
  spot.kind = DropSpot::Kind::Folder;
  spot.folder = *current;
  // A separator is added only where the current folder lacks one: with '/', "/pub" and "docs" give
  // "/pub/docs", while "/" gives "/docs".
  if (spot.folder.back() != separator) spot.folder += separator;
  spot.folder += file.name;
  return spot;
}

void CListDropPane::Highlight(const DropSpot& spot) {
  const int row = spot.kind == DropSpot::Kind::Folder ? static_cast<int>(spot.item) : -1;
  if (row == list_.DropTarget()) return;
  list_.SetDropTarget(row);
  list_.ActiveView()->viewport()->update();
}

void CListDropPane::AutoScroll(const QPoint& viewportPos) {
  QAbstractItemView* view = list_.ActiveView();
  // Within about a row of an edge the list moves on towards it, also where no item is
  // under the cursor; elsewhere the item under it comes into view.
  const int margin = view->fontMetrics().height();
  const QRect area = view->viewport()->rect();
  if (viewportPos.y() < margin) {
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (viewportPos.y() >= area.height() - margin) {
    view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  } else if (viewportPos.x() < margin) {
    view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (viewportPos.x() >= area.width() - margin) {
    view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  } else if (const int row = list_.HitTest(viewportPos); row >= 0 && view->model()) {
    view->scrollTo(view->model()->index(row, 0));
  }
}
