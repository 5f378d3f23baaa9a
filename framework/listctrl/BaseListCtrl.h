#pragma once
// The framework's list control over a Qt item model: large icons, small icons, a list,
// the toolkit's own details view, and a details view it draws itself (full-row
// highlight, per-column alignment, end ellipsis, a bold marker per item) in which only a
// click on an item's icon or text hits it. A message pane can cover the whole list with
// a centred text, for a folder that cannot be read.

#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QListView;
class QStackedLayout;
class QStandardItemModel;
class QTreeView;

namespace framework {

class CDetailsView;
class CMessagePane;

class CBaseListCtrl : public QWidget {
  Q_OBJECT

 public:
  enum ViewType { kLargeIcons = 0, kReport = 1, kSmallIcons = 2, kList = 3, kDetails = 1024 };
  // Set on an item (Qt::UserRole + 1, a bool) to draw its texts in bold.
  static constexpr int kBoldRole = Qt::UserRole + 1;

  explicit CBaseListCtrl(QWidget* parent = nullptr);
  ~CBaseListCtrl() override;

  // The control starts with a model of its own; a view may give it another.
  void SetModel(QAbstractItemModel* model);
  QAbstractItemModel* Model() const;
  QItemSelectionModel* SelectionModel() const;

  void SetViewType(int type);
  int ViewType() const { return viewType_; }
  bool SystemDrawn() const { return viewType_ != kDetails; }
  QAbstractItemView* ActiveView() const;
  QTreeView* DetailsView() const;
  QListView* IconView() const { return iconView_; }

  // Small images: zero size for none.
  void SetSmallIconSize(const QSize& size);
  int IconWidth() const { return iconWidth_; }
  // Text drawn without the end ellipsis.
  void SetPlainText(bool plain);
  bool PlainText() const { return plainText_; }

  // Runs in place of the item views' own drag when the user drags a selection that holds
  // draggable items (the views keep deciding when a drag begins, so that a selection of
  // several rows can be picked up); none leaves the views' own drag.
  void SetDragStarter(std::function<void()> starter) { dragStarter_ = std::move(starter); }
  // True when a starter took the drag.
  bool StartDrag() const;

  // The row drawn highlighted while something is dragged over it, or -1.
  void SetDropTarget(int row);
  int DropTarget() const { return dropTarget_; }

  void ShowMessagePane(bool hide, const QString& text = QString());
  bool MessagePaneVisible() const;
  QString MessagePaneText() const;

  // Index of the row under a point of the active view's viewport, or -1.
  int HitTest(const QPoint& viewportPos) const;

  // Item operations on the control's own model.
  int InsertItem(int index, const std::vector<QString>& texts);
  QVariant ItemData(int item) const;
  void SetItemData(int item, const QVariant& data);
  void SetItemImage(int item, const QIcon& icon);
  QString ColumnText(int item, int column) const;
  void SetItemBold(int item, bool bold);
  // A width of -1 fills the client width less a vertical scroll bar.
  int AddColumn(const QString& title, int width, Qt::Alignment alignment = Qt::AlignLeft);
  void SelectItem(int item, bool select, bool focus);
  void ClearAll();
  void EditItemLabel(int item);
  // Replaces an item's text; given no text, deletes the item and selects the one now at
  // its place (the last one when it was the last).
  void ReplaceItemText(int item, const QString* text);

 signals:
  // A right click on no item (the selection has been cleared), then the menu request.
  void RightClickedNowhere();
  void ContextMenuRequested(const QPoint& globalPos);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class CDetailsView;
  void RightClickNowhere(const QPoint& globalPos);

  QStandardItemModel* ownModel_;
  QStackedLayout* stack_;
  CDetailsView* detailsView_;
  QListView* iconView_;
  CMessagePane* messagePane_;
  int viewType_ = kDetails;
  int iconWidth_ = 0;
  bool plainText_ = false;
  int dropTarget_ = -1;
  std::function<void()> dragStarter_;
};

}  // namespace framework
