// A popup menu opened from the keyboard is part of the program's accessibility tree: the top
// lists it among the windows, gives it the keyboard and finds it again by index.
#include "framework/gui/ApplicationAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int IndexWithRole(QAccessibleInterface* top, QAccessible::Role role) {
  for (int i = 0; i < top->childCount(); ++i) {
    if (QAccessibleInterface* child = top->child(i); child && child->role() == role) return i;
  }
  return -1;
}

TEST(ApplicationAccessible, AnOpenPopupMenuIsAChildOfTheProgram) {
  framework::InstallApplicationAccessible();
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Files"));
  window.resize(300, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QAccessibleInterface* top = QAccessible::queryAccessibleInterface(qApp);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->role(), QAccessible::Application);
  EXPECT_EQ(IndexWithRole(top, QAccessible::PopupMenu), -1);

  QMenu popup;  // as the file list's popup: no parent, a window of its own
  popup.setAccessibleName(QStringLiteral("Files"));
  popup.addAction(QStringLiteral("Retrieve"));
  popup.addAction(QStringLiteral("Delete"));
  popup.popup(window.mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));

  const int index = IndexWithRole(top, QAccessible::PopupMenu);
  ASSERT_GE(index, 0) << "the open popup is reachable from the top";
  QAccessibleInterface* menu = top->child(index);
  EXPECT_EQ(top->indexOfChild(menu), index);
  EXPECT_EQ(menu->text(QAccessible::Name), QStringLiteral("Files"));
  EXPECT_EQ(menu->childCount(), 2);
  ASSERT_NE(top->focusChild(), nullptr);
  EXPECT_EQ(top->focusChild()->object(), &popup) << "the popup has the keyboard";
  EXPECT_GE(IndexWithRole(top, QAccessible::Window), 0) << "the main window stays listed";

  popup.close();
  QTest::qWait(20);
  EXPECT_EQ(IndexWithRole(top, QAccessible::PopupMenu), -1) << "a closed popup leaves the tree";
}

}  // namespace
