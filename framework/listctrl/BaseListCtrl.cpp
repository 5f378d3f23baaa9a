/*
 * Shows one model through two stacked views, a details tree and an icon or list view, which share
 * a selection model so that the selection survives a change of mode. Reads and most changes go
 * through the model currently set, but InsertItem and AddColumn work on the control's own model
 * and have no effect on one set from outside. The message pane lies outside the stack and is sized
 * by hand to cover it.
 */
#include "framework/listctrl/BaseListCtrl.h"

#include "framework/listctrl/DetailsView.h"
#include "framework/listctrl/MessagePane.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

namespace framework {
namespace {

// Draws the row that something is dragged over as the icon and list modes draw a selected
// one, so that the drop target shows in every mode.
class CDropTargetDelegate final : public QStyledItemDelegate {
 public:
  explicit CDropTargetDelegate(CBaseListCtrl* owner) : QStyledItemDelegate(owner), owner_(owner) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (owner_->DropTarget() != index.row()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // The option is const, so the selected state is set on a copy; the real selection is not
    // touched.
    QStyleOptionViewItem target = option;
    target.state |= QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, target, index);
  }

 private:
  const CBaseListCtrl* owner_;
};

}  // namespace

namespace {

// The icon and list modes' view, whose drags the control's starter may take over.
class CIconView final : public QListView {
 public:
  explicit CIconView(CBaseListCtrl* owner) : QListView(owner), owner_(owner) {}

 protected:
  void startDrag(Qt::DropActions supportedActions) override {
    // Qt's own drag runs only when no starter has been set.
    if (!owner_->StartDrag()) QListView::startDrag(supportedActions);
  }

 private:
  CBaseListCtrl* owner_;
};

}  // namespace

CBaseListCtrl::CBaseListCtrl(QWidget* parent)
    : QWidget(parent), ownModel_(new QStandardItemModel(this)), stack_(new QStackedLayout(this)),
      detailsView_(new CDetailsView(this)), iconView_(new CIconView(this)),
      messagePane_(new CMessagePane(this)) {
  stack_->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(detailsView_);
  stack_->addWidget(iconView_);
  iconView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  iconView_->setItemDelegate(new CDropTargetDelegate(this));
  iconView_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(iconView_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { emit ContextMenuRequested(iconView_->viewport()->mapToGlobal(pos)); });
  setFont(QApplication::font("QAbstractItemView"));
  SetModel(ownModel_);
  SetViewType(kDetails);
}

CBaseListCtrl::~CBaseListCtrl() = default;

// Each setModel call gives its view a new selection model, so the sharing must come last. Pointers
// and connections to the earlier selection model do not carry over; fetch SelectionModel() again
// after a change of model.
void CBaseListCtrl::SetModel(QAbstractItemModel* model) {
  detailsView_->setModel(model);
  iconView_->setModel(model);
  iconView_->setSelectionModel(detailsView_->selectionModel());
}

QAbstractItemModel* CBaseListCtrl::Model() const { return detailsView_->model(); }
QItemSelectionModel* CBaseListCtrl::SelectionModel() const { return detailsView_->selectionModel(); }
QTreeView* CBaseListCtrl::DetailsView() const { return detailsView_; }

QAbstractItemView* CBaseListCtrl::ActiveView() const {
  return viewType_ == kReport || viewType_ == kDetails ? static_cast<QAbstractItemView*>(detailsView_)
                                                       : iconView_;
}

// Flow, wrapping and resize mode are set for each mode because setViewMode leaves properties alone
// once they have been set explicitly. An unknown type returns before viewType_ changes, so
// ActiveView stays in step with the visible view.
void CBaseListCtrl::SetViewType(int type) {
  switch (type) {
    case kLargeIcons:
    case kSmallIcons:
      iconView_->setViewMode(QListView::IconMode);
      iconView_->setIconSize(type == kLargeIcons ? QSize(32, 32) : QSize(16, 16));
      iconView_->setFlow(QListView::LeftToRight);
      iconView_->setWrapping(true);
      iconView_->setResizeMode(QListView::Adjust);
      stack_->setCurrentWidget(iconView_);
      break;
    case kList:
      iconView_->setViewMode(QListView::ListMode);
      iconView_->setIconSize(QSize(16, 16));
      iconView_->setFlow(QListView::TopToBottom);
      iconView_->setWrapping(true);
      iconView_->setResizeMode(QListView::Adjust);
      stack_->setCurrentWidget(iconView_);
      break;
    case kReport:
    case kDetails:
      detailsView_->SetSelfDrawn(type == kDetails);
      stack_->setCurrentWidget(detailsView_);
      break;
    default:
      return;
  }
  viewType_ = type;
  update();
}

void CBaseListCtrl::SetSmallIconSize(const QSize& size) {
  // One pixel is added to the icon's width: 16 gives 17, and an empty size gives 0.
  iconWidth_ = size.isEmpty() ? 0 : size.width() + 1;
  detailsView_->setIconSize(size);
  detailsView_->viewport()->update();
}

void CBaseListCtrl::SetPlainText(bool plain) {
  plainText_ = plain;
  detailsView_->viewport()->update();
}

// True means that a starter exists and was called, not that a drag took place.
bool CBaseListCtrl::StartDrag() const {
  if (!dragStarter_) return false;
  dragStarter_();
  return true;
}

// The delegate reads the target while painting and the model reports no change, so both views are
// repainted here. A value of -1 matches no row and clears the mark.
void CBaseListCtrl::SetDropTarget(int row) {
  dropTarget_ = row;
  detailsView_->viewport()->update();
  iconView_->viewport()->update();
}

// Note the sense of the flag: true hides the pane. A null text keeps the earlier message, while an
// empty one that is not null replaces it.
void CBaseListCtrl::ShowMessagePane(bool hide, const QString& text) {
  if (!text.isNull()) messagePane_->SetText(text);
  messagePane_->setGeometry(rect());
  messagePane_->setVisible(!hide);
  if (!hide) messagePane_->raise();
}

bool CBaseListCtrl::MessagePaneVisible() const { return messagePane_->isVisible(); }
QString CBaseListCtrl::MessagePaneText() const { return messagePane_->Text(); }

void CBaseListCtrl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // No layout manages the pane, so it has to follow the control's size here.
  messagePane_->setGeometry(rect());
}

int CBaseListCtrl::HitTest(const QPoint& viewportPos) const {
  const QModelIndex index = ActiveView()->indexAt(viewportPos);
  return index.isValid() ? index.row() : -1;
}

// Drops the selection but keeps the current row, so keyboard movement goes on from there. The
// selection is already empty when the menu is requested, and a handler can tell from that.
void CBaseListCtrl::RightClickNowhere(const QPoint& globalPos) {
  const QModelIndex current = SelectionModel()->currentIndex();
  SelectionModel()->clearSelection();
  SelectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
  emit RightClickedNowhere();
  emit ContextMenuRequested(globalPos);
}

int CBaseListCtrl::InsertItem(int index, const std::vector<QString>& texts) {
  // An index out of range appends: with three rows, both -1 and 7 give row 3.
  const int row = index < 0 || index > ownModel_->rowCount() ? ownModel_->rowCount() : index;
  QList<QStandardItem*> items;
  for (const QString& text : texts) {
    auto* item = new QStandardItem(text);
    // Only the first cell can be edited, since the list is empty just on the first pass.
    item->setEditable(items.empty());
    items.append(item);
  }
  ownModel_->insertRow(row, items);
  return row;
}

QVariant CBaseListCtrl::ItemData(int item) const {
  return Model()->index(item, 0).data(Qt::UserRole);
}

void CBaseListCtrl::SetItemData(int item, const QVariant& data) {
  Model()->setData(Model()->index(item, 0), data, Qt::UserRole);
}

void CBaseListCtrl::SetItemImage(int item, const QIcon& icon) {
  Model()->setData(Model()->index(item, 0), icon, Qt::DecorationRole);
}

void CBaseListCtrl::SetItemBold(int item, bool bold) {
  Model()->setData(Model()->index(item, 0), bold, kBoldRole);
}

QString CBaseListCtrl::ColumnText(int item, int column) const {
  return Model()->index(item, column).data().toString().left(1024);
}

int CBaseListCtrl::AddColumn(const QString& title, int width, Qt::Alignment alignment) {
  const int column = ownModel_->columnCount();
  ownModel_->setColumnCount(column + 1);
  ownModel_->setHeaderData(column, Qt::Horizontal, title);
  ownModel_->setHeaderData(column, Qt::Horizontal, int(alignment | Qt::AlignVCenter),
                           Qt::TextAlignmentRole);
  // A width of -1 fills the view but leaves room for a scroll bar: 400 pixels with a 15-pixel bar
  // give 385.
  if (width == -1) {
    width = detailsView_->viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  }
  detailsView_->header()->resizeSection(column, width);
  return column;
}

void CBaseListCtrl::SelectItem(int item, bool select, bool focus) {
  const QModelIndex index = Model()->index(item, 0);
  QWidget* previousFocus = QApplication::focusWidget();
  SelectionModel()->select(index, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                      QItemSelectionModel::Rows);
  if (focus) {
    SelectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // Hands the keyboard back to the widget that had it before the current row was changed.
    if (previousFocus && previousFocus != ActiveView()) previousFocus->setFocus();
  }
}

void CBaseListCtrl::ClearAll() {
  SelectionModel()->clearSelection();
  SelectionModel()->clearCurrentIndex();
}

// Leaves the row as the sole selection before editing it. An explicit edit() call works even when
// the view's edit triggers are switched off.
void CBaseListCtrl::EditItemLabel(int item) {
  ActiveView()->setFocus();
  ClearAll();
  const QModelIndex index = Model()->index(item, 0);
  SelectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ActiveView()->edit(index);
}

// A null text removes the row and selects its successor, or the new last row. Of five rows,
// removing 1 selects the former row 2, and removing 4 selects row 3.
void CBaseListCtrl::ReplaceItemText(int item, const QString* text) {
  if (text) {
    Model()->setData(Model()->index(item, 0), *text);
    return;
  }
  Model()->removeRow(item);
  const int rows = Model()->rowCount();
  if (rows == 0) return;
  const QModelIndex next = Model()->index(std::min(item, rows - 1), 0);
  SelectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace framework
