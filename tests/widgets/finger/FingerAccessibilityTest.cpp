// The finger output as a screen reader meets it: the answer's text and the user table's
// rows, columns, headers and focused cell, reached from the window down.
#include "finger/output/ScrollWnd.h"
#include "framework/listctrl/BaseListCtrl.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAccessibleTextInterface>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace finger {
namespace {

// The first interface under `root`, depth first, that `wanted` accepts.
QAccessibleInterface* FindAccessible(QAccessibleInterface* root,
                                     const std::function<bool(QAccessibleInterface*)>& wanted) {
  // The null check also covers root->child(i) below, so the recursion can pass on a child that has
  // no interface without testing it first.
  if (!root) return nullptr;
  if (wanted(root)) return root;
  for (int i = 0; i < root->childCount(); ++i) {
    if (QAccessibleInterface* found = FindAccessible(root->child(i), wanted)) return found;
  }
  return nullptr;
}

class FingerAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(600, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Row 0 is jo and row 1 is ann; the tests count rows and columns from 0. ShowTable comes last,
  // so the table is already filled when it replaces the text.
  void ShowListing() {
    window.SetTableColumns({"Login", "Name", "TTY"});
    window.AddTableRow({"jo", "Jo Smith", "p0"});
    window.AddTableRow({"ann", "Ann Lee", "p1"});
    window.ShowTable(true);
  }

  CScrollWnd window;
};

TEST_F(FingerAccessibilityTest, AnswerTextIsReadable) {
  window.AppendLine("Login: jo\tName: Jo Smith");
  window.AppendLine("No Plan.");
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
  QAccessibleTextInterface* text = root->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(root->text(QAccessible::Name), "Answer");
  // The tab becomes spaces up to the next multiple of eight: "Login: jo" is 9 characters long, so
  // 7 spaces bring "Name" to column 16. Lines are joined by a line feed, with none after the last.
  EXPECT_EQ(text->text(0, text->characterCount()), "Login: jo       Name: Jo Smith\nNo Plan.");
}

TEST_F(FingerAccessibilityTest, UserTableReadsAsATable) {
  ShowListing();
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
  // Having a table interface is not enough: a hidden table would pass too, so the search also asks
  // that it is not invisible.
  QAccessibleInterface* table = FindAccessible(root, [](QAccessibleInterface* i) {
    return i->tableInterface() != nullptr && i->state().invisible == false;
  });
  ASSERT_NE(table, nullptr) << "the table is not reachable from the window";
  QAccessibleTableInterface* cells = table->tableInterface();
  EXPECT_EQ(table->text(QAccessible::Name), "Users");
  EXPECT_EQ(cells->rowCount(), 2);
  EXPECT_EQ(cells->columnCount(), 3);
  EXPECT_EQ(cells->columnDescription(1), "Name");
  ASSERT_NE(cells->cellAt(1, 1), nullptr);
  EXPECT_EQ(cells->cellAt(1, 1)->text(QAccessible::Name), "Ann Lee");
  QAccessibleTableCellInterface* cell = cells->cellAt(1, 1)->tableCellInterface();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->rowIndex(), 1);
  // This has to be an ASSERT, because the next line takes element 0 of the list.
  ASSERT_EQ(cell->columnHeaderCells().size(), 1);
  EXPECT_EQ(cell->columnHeaderCells()[0]->text(QAccessible::Name), "Name");

  // The focused cell follows the current row.
  QTreeView* view = window.Table()->DetailsView();
  view->setFocus();
  // Row 1, column 0 is the Login cell, so the focused cell must read "ann" and not "Ann Lee".
  // Making it current also selects, and isRowSelected(1) holds only if the selection covers the
  // whole row.
  view->setCurrentIndex(view->model()->index(1, 0));
  QAccessibleInterface* focused = table->focusChild();
  ASSERT_NE(focused, nullptr);
  ASSERT_NE(focused->tableCellInterface(), nullptr);
  EXPECT_EQ(focused->tableCellInterface()->rowIndex(), 1);
  EXPECT_EQ(focused->text(QAccessible::Name), "ann");
  EXPECT_TRUE(cells->isRowSelected(1));
}

}  // namespace
}  // namespace finger
