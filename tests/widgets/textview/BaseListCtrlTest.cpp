/*
 * Checks a list control that draws its own details view and can also switch to report, icon and
 * list views. The fixture shows one list of three rows and two columns; the tests turn a row and
 * an x position into a viewport point, click or hit-test there, and read the result from the
 * selection model. Hits depend on where a name's text ends, so the names and column widths in
 * SetUp are part of what is tested. Other tests cover the drop target, the message pane, deletion,
 * renaming and focus.
 */
#include "framework/listctrl/BaseListCtrl.h"

#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace framework {
namespace {

class BaseListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.resize(400, 200);
    // With this width x = 20 lies on a name, x = 120 in the Name cell but right of the text, and x
    // = 160 in the Size column.
    list.AddColumn("Name", 150);
    list.AddColumn("Size", 80, Qt::AlignRight);
    // Index -1 appends, so the rows are numbered 0, 1 and 2 in this order.
    list.InsertItem(-1, {"readme.txt", "1 KB"});
    list.InsertItem(-1, {"pub", ""});
    list.InsertItem(-1, {"archive.tar.gz", "20 KB"});
    list.show();
    view = list.DetailsView();
  }
  // A point in the middle of a row, `x` pixels from the viewport's left edge.
  QPoint InRow(int row, int x) const {
    // Only the height comes from the first cell; x may lie in any column. The details view is
    // asked, so the point is meant for that view.
    const QRect rect = view->visualRect(list.Model()->index(row, 0));
    return {x, rect.center().y()};
  }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    // The selection model promises no order for its rows, so they are sorted before tests compare
    // them.
    for (const QModelIndex& index : list.SelectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  CBaseListCtrl list;
  QTreeView* view = nullptr;
};

TEST_F(BaseListCtrlTest, OnlyTheTextOfAnUnselectedRowHitsIt) {
  struct Case {
    const char* name;
    int type;
    int x;
    int hit;
  } cases[] = {
      {"on the name", CBaseListCtrl::kDetails, 20, 0},
      {"right of the name", CBaseListCtrl::kDetails, 120, -1},
      {"platform details count the whole cell", CBaseListCtrl::kReport, 120, 0},
  };
  for (const Case& c : cases) {
    list.SetViewType(c.type);
    // A selected row counts across its whole width, which would turn the miss at x = 120 into a
    // hit. The items themselves survive this call, as the hits on row 0 show.
    list.ClearAll();
    EXPECT_EQ(list.HitTest(InRow(0, c.x)), c.hit) << c.name;
  }
  list.SetViewType(CBaseListCtrl::kDetails);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, InRow(2, 120));
  EXPECT_TRUE(SelectedRows().empty());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, InRow(2, 20));
  EXPECT_EQ(SelectedRows(), std::vector<int>{2});
  EXPECT_EQ(list.HitTest(InRow(2, 160)), 2) << "a selected row counts everywhere";
}

TEST_F(BaseListCtrlTest, RightClickOnNothingClearsTheSelectionAndAsksForAMenu) {
  QSignalSpy nowhere(&list, &CBaseListCtrl::RightClickedNowhere);
  QSignalSpy menu(&list, &CBaseListCtrl::ContextMenuRequested);
  // Both rows become selected, but only the first call also moves the focus; the right click must
  // later leave it on row 0.
  list.SelectItem(0, true, true);
  list.SelectItem(1, true, false);
  QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, InRow(2, 120));
  EXPECT_TRUE(SelectedRows().empty());
  EXPECT_EQ(list.SelectionModel()->currentIndex().row(), 0) << "the focus is kept";
  EXPECT_EQ(nowhere.count(), 1);
  EXPECT_EQ(menu.count(), 1);
}

TEST_F(BaseListCtrlTest, SwitchingViewTypesComesBackToTheSelfDrawnDetails) {
  list.SetViewType(CBaseListCtrl::kList);
  EXPECT_TRUE(list.SystemDrawn());
  // The cast gives both sides the same pointer type for the comparison.
  EXPECT_EQ(list.ActiveView(), static_cast<QAbstractItemView*>(list.IconView()));
  list.SetViewType(CBaseListCtrl::kDetails);
  EXPECT_FALSE(list.SystemDrawn());
  // The same point hit under the platform's drawing, so a miss shows that the text-only rule is
  // back.
  EXPECT_EQ(list.HitTest(InRow(0, 120)), -1);
  list.SetViewType(77);
  EXPECT_EQ(list.ViewType(), CBaseListCtrl::kDetails) << "unknown types change nothing";
}

TEST_F(BaseListCtrlTest, TheDropTargetShowsInTheIconAndListModesToo) {
  for (int type : {CBaseListCtrl::kLargeIcons, CBaseListCtrl::kSmallIcons, CBaseListCtrl::kList}) {
    SCOPED_TRACE(type);
    list.SetViewType(type);
    QListView* icons = list.IconView();
    const QRect row = icons->visualRect(list.Model()->index(1, 0));
    // -1 means no target, so this picture is the plain state. The last comparison in the loop
    // shows that the highlight leaves no trace.
    list.SetDropTarget(-1);
    const QImage plain = icons->viewport()->grab(row).toImage();
    list.SetDropTarget(1);
    const QImage target = icons->viewport()->grab(row).toImage();
    EXPECT_NE(plain, target) << "the row under the drag is drawn highlighted";
    list.SetDropTarget(-1);
    EXPECT_EQ(icons->viewport()->grab(row).toImage(), plain);
  }
}

TEST_F(BaseListCtrlTest, MessagePaneCoversTheListWithItsText) {
  EXPECT_FALSE(list.MessagePaneVisible());
  list.ShowMessagePane(false, "This directory is inaccessible.");
  EXPECT_TRUE(list.MessagePaneVisible());
  EXPECT_EQ(list.MessagePaneText(), "This directory is inaccessible.");
  // The pane is found by its object name, which therefore has to stay as it is.
  QWidget* pane = list.findChild<QWidget*>("Orbelink NoAccess Window");
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->geometry(), list.rect());
  list.resize(500, 300);
  EXPECT_EQ(pane->geometry(), list.rect());
  list.ShowMessagePane(true);
  EXPECT_FALSE(list.MessagePaneVisible());
  list.ShowMessagePane(false);
  EXPECT_EQ(list.MessagePaneText(), "This directory is inaccessible.") << "no text keeps the old one";
}

TEST_F(BaseListCtrlTest, DeletingAnItemSelectsTheOneNowAtItsPlace) {
  // A null text deletes the row, and a pointer to a text renames it. Deleting row 1 of three moves
  // the archive up to row 1; deleting row 1 again leaves only row 0, which gets the selection.
  list.ReplaceItemText(1, nullptr);
  EXPECT_EQ(list.ColumnText(1, 0), "archive.tar.gz");
  EXPECT_EQ(SelectedRows(), std::vector<int>{1});
  list.ReplaceItemText(1, nullptr);
  EXPECT_EQ(SelectedRows(), std::vector<int>{0}) << "the last one when it was the last";
  const QString renamed = "README";
  list.ReplaceItemText(0, &renamed);
  EXPECT_EQ(list.ColumnText(0, 0), "README");
}

TEST_F(BaseListCtrlTest, FocusComesBackToTheFirstItemWhenNoneHadIt) {
  list.ClearAll();
  view->setFocus();
  QApplication::setActiveWindow(&list);
  // The event is sent by hand, so the test does not depend on the window system handing over the
  // focus.
  QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(view, &focusIn);
  EXPECT_EQ(list.SelectionModel()->currentIndex().row(), 0);
}

}  // namespace
}  // namespace framework
