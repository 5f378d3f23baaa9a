// The finger output window with what servers really send: tabs, NUL bytes and rows of
// long cells.
#include "finger/output/ScrollWnd.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "tests/support/LoopHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace finger {
namespace {

class FingerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(600, 300);
    window.show();
  }
  std::string Copied() {
    window.RunCommand(framework::CTextView::kCopy);
    return QApplication::clipboard()->text().toStdString();
  }
  CScrollWnd window;
};

TEST_F(FingerOutputTest, WholeLinesAreCopiedAsTheyCameTabsIncluded) {
  window.AppendLine("Login: jo\t\t\tName: Jo Smith");
  window.AppendLine("Plan:\tnone");
  window.AppendLine("\x1b[1mbold\x1b[0m\tafter");
  window.SelectAll();
  EXPECT_EQ(Copied(), "Login: jo\t\t\tName: Jo Smith\r\nPlan:\tnone\r\nbold    after");
  // Whole rows of the second line alone.
  window.SetSelection({0, 1, int64_t(window.Lines().WidestRow()), 1});
  EXPECT_EQ(Copied(), "Plan:\tnone");
  // A block of some columns is cells, as they show.
  window.SetSelection({0, 1, 8, 1});
  EXPECT_EQ(Copied(), "Plan:   ");
}

TEST_F(FingerOutputTest, ANulByteDoesNotEndItsLine) {
  window.AppendLine(std::string("Plan: a\0b and more", 18));
  EXPECT_EQ(window.Lines().LineText(0), "Plan: ab and more");
}

TEST_F(FingerOutputTest, RowsOfLongCellsAllArriveAndColumnsStayReadable) {
  window.SetTableColumns({"Login", "Name", "Office"});
  window.ShowTable(true);
  for (int row = 0; row < 1000; ++row) {
    window.AddTableRow({"u" + std::to_string(row), std::string(4096, 'n'), std::string(4096, 'o')});
  }
  testing_support::RunLoopFor(std::chrono::milliseconds(20));
  QTreeView* view = window.Table()->DetailsView();
  EXPECT_EQ(view->model()->rowCount(), 1000);
  EXPECT_TRUE(window.Table()->ColumnText(999, 1).startsWith("nnnn"));
  // The long name column is widened, but not to the width of four thousand letters.
  EXPECT_GT(view->header()->sectionSize(1), 200);
  EXPECT_LE(view->header()->sectionSize(1), 480);
}

}  // namespace
}  // namespace finger
