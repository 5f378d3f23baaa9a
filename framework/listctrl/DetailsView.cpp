/*
 * Paints the rows of the self-drawn details list and decides which mouse positions hit an item.
 * For a row, drawRow builds one option per visible column, lets the delegate paint each cell, then
 * fills the space to the right and adds the focus frame. The hit test collects the same widths,
 * alignments and font and passes them to DetailsHitTest, and the mouse and menu handlers rely on
 * its answer to tell an item from empty space. With selfDrawn_ off, drawing and hit testing are
 * left to QTreeView.
 */
#include "framework/listctrl/DetailsView.h"

#include "framework/listctrl/BaseListCtrl.h"

#include <QHeaderView>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace framework {
namespace {

// DetailsHitTest uses the same margins as plain numbers (6, 4 and their sum 10). Change both
// places together, or clicks no longer match the drawn text.
constexpr int kTextLeftMargin = 6;
constexpr int kTextRightMargin = 4;

// Only the horizontal flags are kept, because the painter adds its own vertical centring. A column
// whose header has no alignment counts as left-aligned.
Qt::Alignment ColumnAlignmentFlags(const QAbstractItemModel* model, int column) {
  const QVariant value = model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
  return value.isValid() ? Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
}

ColumnAlignment ToColumnAlignment(Qt::Alignment flags) {
  if (flags & Qt::AlignRight) return ColumnAlignment::Right;
  if (flags & Qt::AlignHCenter) return ColumnAlignment::Centre;
  return ColumnAlignment::Left;
}

// The bold mark is read from column 0, so one mark covers the whole row. Painting and hit testing
// both take their font from here, which keeps measured and drawn widths equal.
QFont ItemFont(const QFont& normal, const QModelIndex& index) {
  QFont font = normal;
  if (index.siblingAtColumn(0).data(CBaseListCtrl::kBoldRole).toBool()) font.setWeight(QFont::Bold);
  return font;
}

}  // namespace

CDetailsDelegate::CDetailsDelegate(CBaseListCtrl* owner) : QStyledItemDelegate(owner), owner_(owner) {}

void CDetailsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool enabled = option.state & QStyle::State_Enabled;
  const bool highlighted = option.state & QStyle::State_Selected;
  const QPalette& palette = option.palette;
  QColor back = palette.color(QPalette::Base);
  QColor text = palette.color(QPalette::Text);
  // Disabled wins over highlighted: a selected row in a disabled list is painted grey.
  if (!enabled) {
    back = palette.color(QPalette::Button);
    text = palette.color(QPalette::Disabled, QPalette::Text);
  } else if (highlighted) {
    back = palette.color(QPalette::Highlight);
    text = palette.color(QPalette::HighlightedText);
  }
  painter->save();
  painter->fillRect(option.rect, back);
  QRect area = option.rect;
  if (index.column() == 0 && owner_->IconWidth() > 0) {
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // IconWidth() is the image width plus 1, so an IconWidth() of 17 gives a 16-pixel square; in a
    // row 20 pixels high it sits 2 pixels below the top.
    const int size = owner_->IconWidth() - 1;
    if (!icon.isNull()) {
      icon.paint(painter, QRect(area.left(), area.top() + (area.height() - size) / 2, size, size),
                 Qt::AlignCenter, highlighted ? QIcon::Selected : QIcon::Normal);
    }
    // The space is taken even when the item has no icon, so that the texts line up. The minimum
    // stops the left edge from passing the end of a column narrower than the icon.
    area.setLeft(area.left() + std::min(area.width(), owner_->IconWidth() - 1));
  }
  const QFont font = ItemFont(option.font, index);
  painter->setFont(font);
  painter->setPen(text);
  const QRect textRect = area.adjusted(kTextLeftMargin, 0, -kTextRightMargin, 0);
  const QString full = index.data(Qt::DisplayRole).toString();
  const QString shown = owner_->PlainText()
                            ? full
                            : QFontMetrics(font).elidedText(full, Qt::ElideRight, textRect.width());
  // Plain text is not shortened, so without the clip a long one would run into the next column.
  painter->setClipRect(textRect);
  painter->drawText(textRect,
                    int(ColumnAlignmentFlags(index.model(), index.column()) | Qt::AlignVCenter |
                        Qt::TextSingleLine),
                    shown);
  painter->restore();
}

// The delegate QTreeView installed for itself is remembered here, so that SetSelfDrawn can switch
// back to it. The self-drawing delegate is a child of the owner control, which deletes it.
CDetailsView::CDetailsView(CBaseListCtrl* owner)
    : QTreeView(owner), owner_(owner), delegate_(new CDetailsDelegate(owner)),
      systemDelegate_(itemDelegate()) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed);
  header()->setStretchLastSection(false);
}

void CDetailsView::SetSelfDrawn(bool selfDrawn) {
  selfDrawn_ = selfDrawn;
  setItemDelegate(selfDrawn ? delegate_ : systemDelegate_);
  viewport()->update();
}

QModelIndex CDetailsView::RowAt(const QPoint& point) const { return QTreeView::indexAt(point); }

QModelIndex CDetailsView::indexAt(const QPoint& point) const {
  const QModelIndex index = QTreeView::indexAt(point);
  if (!selfDrawn_ || !index.isValid()) return index;
  DetailsHitInput input;
  input.x = point.x();
  // Scrolled 30 pixels to the right, itemX is -30, and a click at x = 10 is tested as position 40
  // of the row.
  input.itemX = -horizontalOffset();
  input.iconWidth = owner_->IconWidth();
  // A selected or focused row is hit across its full width, so this has to be known before any
  // column is looked at.
  input.selectedOrFocused =
      selectionModel()->isRowSelected(index.row(), index.parent()) ||
      (currentIndex().isValid() && currentIndex().row() == index.row());
  const QFontMetrics metrics(ItemFont(font(), index));
  for (int visual = 0; visual < header()->count(); ++visual) {
    const int column = header()->logicalIndex(visual);
    if (header()->isSectionHidden(column)) continue;
    // Columns go in visual order, since the hit test adds up widths from the left; a hidden one
    // takes no space and is left out.
    input.columns.push_back(
        {header()->sectionSize(column), ToColumnAlignment(ColumnAlignmentFlags(model(), column)),
         metrics.horizontalAdvance(index.siblingAtColumn(column).data().toString())});
  }
  return DetailsHitTest(input) == HitPart::Nowhere ? QModelIndex() : index;
}

void CDetailsView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  if (!selfDrawn_) {
    QTreeView::drawRow(painter, option, index);
    return;
  }
  // A drop target is painted just like a selected row, though the selection itself does not
  // change.
  const bool highlighted = selectionModel()->isRowSelected(index.row(), index.parent()) ||
                           owner_->DropTarget() == index.row();
  QStyleOptionViewItem cell = option;
  // Focus is shown once, by the frame round the whole row below, and not cell by cell.
  cell.state &= ~QStyle::State_HasFocus;
  cell.state.setFlag(QStyle::State_Selected, highlighted);
  cell.state.setFlag(QStyle::State_Enabled, isEnabled());
  cell.font = font();
  int right = 0;
  for (int visual = 0; visual < header()->count(); ++visual) {
    const int column = header()->logicalIndex(visual);
    if (header()->isSectionHidden(column)) continue;
    cell.rect = QRect(header()->sectionViewportPosition(column), option.rect.top(),
                      header()->sectionSize(column), option.rect.height());
    // QRect::right() is the last pixel inside, hence the + 1. Unscrolled columns of 100 and 50
    // pixels give 150, leaving 250 to fill in a viewport of 400.
    right = std::max(right, cell.rect.right() + 1);
    delegate_->paint(painter, cell, model()->index(index.row(), column, index.parent()));
  }
  // Full-row highlight: the row's colour reaches the right edge of the client area.
  const QRect rest(right, option.rect.top(), viewport()->width() - right, option.rect.height());
  if (rest.width() > 0) {
    painter->fillRect(rest, !isEnabled()   ? option.palette.color(QPalette::Button)
                            : highlighted ? option.palette.color(QPalette::Highlight)
                                          : option.palette.color(QPalette::Base));
  }
  if (hasFocus() && currentIndex().isValid() && currentIndex().row() == index.row()) {
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = QRect(0, option.rect.top(), viewport()->width(), option.rect.height());
    frame.backgroundColor = highlighted ? option.palette.color(QPalette::Highlight)
                                        : option.palette.color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, this);
  }
}

// The owner's drag starter is asked first; Qt's own drag runs when it did not take over.
void CDetailsView::startDrag(Qt::DropActions supportedActions) {
  if (!owner_->StartDrag()) QTreeView::startDrag(supportedActions);
}

void CDetailsView::mousePressEvent(QMouseEvent* event) {
  // The press is kept from QTreeView, which would otherwise act on it; the release below reports
  // the click to the owner.
  if (selfDrawn_ && event->button() == Qt::RightButton &&
      !indexAt(event->position().toPoint()).isValid()) {
    event->accept();
    return;
  }
  QTreeView::mousePressEvent(event);
}

void CDetailsView::mouseReleaseEvent(QMouseEvent* event) {
  if (selfDrawn_ && event->button() == Qt::RightButton &&
      !indexAt(event->position().toPoint()).isValid()) {
    event->accept();
    owner_->RightClickNowhere(event->globalPosition().toPoint());
    return;
  }
  QTreeView::mouseReleaseEvent(event);
}

void CDetailsView::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // A right click on no item was answered when the button came up. Mouse requests arrive
  // through the viewport, in its coordinates.
  if (selfDrawn_ && event->reason() == QContextMenuEvent::Mouse &&
      !indexAt(event->pos()).isValid()) {
    return;
  }
  emit owner_->ContextMenuRequested(event->globalPos());
}

void CDetailsView::focusInEvent(QFocusEvent* event) {
  // The focus goes back to the item that had it, else to the first item.
  if (!currentIndex().isValid() && model() && model()->rowCount() > 0) {
    // NoUpdate makes the first row current without selecting it, which gives drawRow a row to
    // frame.
    selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
  }
  QTreeView::focusInEvent(event);
}

}  // namespace framework
