// Mouse selection, automatic scrolling while selecting, and dragging the selection out.
#include "framework/textview/TextView.h"

#include "framework/textview/DragTextData.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace framework {
namespace {

// Milliseconds between scroll steps, roughly 14 steps a second.
constexpr int kAutoScrollMs = 70;

}  // namespace

// Gives the nearest boundary between columns rather than the cell itself: with cells 8 pixels
// wide, x = 3 yields boundary 0 and x = 4 yields boundary 1. The row may lie outside the text, so
// callers clamp it.
QPoint CTextView::CellBoundaryAt(const QPoint& pos) const {
  const int column = LeftColumn() + (pos.x() + cellWidth_ / 2) / cellWidth_;
  const int row = TopRow() + (pos.y() >= 0 ? pos.y() / cellHeight_ : -1);
  return {std::max(column, 0), row};
}

// Negative coordinates are handled apart because integer division rounds towards zero, and -3 / 8
// would otherwise hit the first visible cell. The result can be negative or past the last row.
QPoint CTextView::CellAt(const QPoint& pos) const {
  const int column = LeftColumn() + (pos.x() >= 0 ? pos.x() / cellWidth_ : -1);
  const int row = TopRow() + (pos.y() >= 0 ? pos.y() / cellHeight_ : -1);
  return {column, row};
}

bool CTextView::OnSelectionOrHighlight(const QPoint& pos) const {
  const QPoint cell = CellAt(pos);
  return selection_.Contains(cell.x(), cell.y()) ||
         HighlightContains(lines_, highlight_, cell.x(), cell.y());
}

void CTextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  // A press on marked text may begin a drag or be a plain click, so the decision waits:
  // mouseMoveEvent starts the drag, mouseReleaseEvent drops the selection.
  if (OnSelectionOrHighlight(pos)) {
    dragPending_ = true;
    pressPos_ = pos;
    return;
  }
  anchor_ = CellBoundaryAt(pos);
  // With no rows the anchor settles on row 0, which is why the caret step below checks the row
  // count.
  anchor_.setY(std::clamp<int>(anchor_.y(), 0, std::max<int>(0, int(lines_.RowCount()) - 1)));
  selecting_ = true;
  highlight_ = {};
  lastPointer_ = pos;
  if (lines_.RowCount() > 0) {
    const DisplayRow& row = lines_.Row(size_t(anchor_.y()));
    // A click to the right of the text puts the caret at the end of the row, while the anchor
    // keeps its column for the block.
    SetCaret({row.line, row.start + std::min<size_t>(size_t(anchor_.x()), row.length)});
  }
  SetSelection(BlockBetween(anchor_.x(), anchor_.y(), anchor_.x(), anchor_.y()));
}

void CTextView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (dragPending_ && (event->buttons() & Qt::LeftButton) &&
      (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
    dragPending_ = false;
    StartDrag();
    return;
  }
  if (!selecting_) return;
  lastPointer_ = pos;
  ExtendSelectionTo(pos);
  // Only the timer scrolls, so that the speed does not depend on how the mouse moves.
  const QRect inside = viewport()->rect();
  // The outermost pixels count as beyond: in a viewport 100 wide, x = 0 and x = 99 both scroll.
  // AutoScrollStep tests the same limits.
  const bool beyond = !inside.adjusted(0, 0, -1, -1).contains(pos) || pos.x() <= 0 || pos.y() <= 0;
  if (beyond) {
    if (!autoScroll_.isActive()) autoScroll_.start(kAutoScrollMs, this);
  } else {
    autoScroll_.stop();
  }
}

void CTextView::ExtendSelectionTo(const QPoint& pos) {
  QPoint boundary = CellBoundaryAt(pos);
  boundary.setY(std::clamp<int>(boundary.y(), 0, std::max<int>(0, int(lines_.RowCount()) - 1)));
  SetSelection(BlockBetween(anchor_.x(), anchor_.y(), boundary.x(), boundary.y()));
}

// Scrolls about one cell per tick at the edge, faster the further the pointer is beyond it.
void CTextView::AutoScrollStep() {
  const QRect inside = viewport()->rect();
  // One cell at the edge and one more for each 50 pixels: distance 0 gives 1, 50 gives 2, 120
  // gives 3.
  auto cellsBeyond = [](int distance) { return std::max(1, (distance + 50) / 50); };
  bool moved = false;
  auto scroll = [&moved](QScrollBar* bar, int delta) {
    const int before = bar->value();
    bar->setValue(before + delta);
    // The scroll bar clamps to its range, so only comparing the values shows whether it moved.
    moved = moved || bar->value() != before;
  };
  if (lastPointer_.x() <= 0) scroll(horizontalScrollBar(), -cellsBeyond(-lastPointer_.x()));
  if (lastPointer_.x() >= inside.width() - 1)
    scroll(horizontalScrollBar(), cellsBeyond(lastPointer_.x() - inside.width() + 1));
  if (lastPointer_.y() <= 0) scroll(verticalScrollBar(), -cellsBeyond(-lastPointer_.y()));
  if (lastPointer_.y() >= inside.height() - 1)
    scroll(verticalScrollBar(), cellsBeyond(lastPointer_.y() - inside.height() + 1));
  // The text has moved beneath a pointer that may be still, so the selection is worked out again
  // from the last position.
  ExtendSelectionTo(lastPointer_);
  // Both ends reached; a later move beyond the edge starts the timer again.
  if (!moved) autoScroll_.stop();
}

void CTextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == autoScroll_.timerId()) {
    AutoScrollStep();
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void CTextView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (dragPending_) {
      // A click inside the selection without a drag drops the selection.
      dragPending_ = false;
      highlight_ = {};
      SetSelection({});
    }
    StopSelecting();
    return;
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void CTextView::StopSelecting() {
  selecting_ = false;
  dragPending_ = false;
  autoScroll_.stop();
}

QMimeData* CTextView::CreateDragData() const {
  return new CDragTextData(QString::fromStdString(CopyText()));
}

// Does nothing without selected text. The drag takes ownership of the mime data, and Qt disposes
// of the drag object itself. Offering only a copy leaves the view's text untouched.
void CTextView::StartDrag() {
  if (SelectedText().empty()) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(CreateDragData());
  drag->exec(Qt::CopyAction);
}

}  // namespace framework
