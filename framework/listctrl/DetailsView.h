#pragma once
// The details view of CBaseListCtrl: a tree view without branches whose rows are drawn
// by CDetailsDelegate when the control draws them itself.

#include "framework/listctrl/ListHitTest.h"

#include <QStyledItemDelegate>
#include <QTreeView>

namespace framework {

class CBaseListCtrl;

class CDetailsDelegate : public QStyledItemDelegate {
 public:
  explicit CDetailsDelegate(CBaseListCtrl* owner);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  CBaseListCtrl* owner_;
};

class CDetailsView : public QTreeView {
 public:
  explicit CDetailsView(CBaseListCtrl* owner);
  void SetSelfDrawn(bool selfDrawn);
  bool SelfDrawn() const { return selfDrawn_; }
  QModelIndex indexAt(const QPoint& point) const override;
  // The hit test without the self-drawn rule: the row under the point, if any.
  QModelIndex RowAt(const QPoint& point) const;

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;

 private:
  CBaseListCtrl* owner_;
  CDetailsDelegate* delegate_;
  QAbstractItemDelegate* systemDelegate_;
  bool selfDrawn_ = false;
};

}  // namespace framework
