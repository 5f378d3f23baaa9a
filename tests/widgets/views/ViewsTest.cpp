// The folder tree and the file list over a site listed from pyftpdlib on loopback, driven
// with the mouse and the keyboard as a user drives them.
#include "framework/listctrl/BaseListCtrl.h"
#include "framework/textview/FindDialog.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/views/DetailsColumns.h"
#include "ftp/app/views/FileRowModel.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/widgets/views/ViewsRig.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace views_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// Only the size matters to the tests, so the content is filler. The stream closes on return, which
// puts the full size on disk before anything lists the folder.
void WriteFile(const fs::path& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(size, 'x');
}

// The start folder: two folders and three files of different sizes and types; "docs"
// holds two files of its own.
void FillSite(const std::string& root) {
  // The folders come first because opening an output file does not create the folder it is in.
  fs::create_directories(fs::path(root) / "docs");
  fs::create_directories(fs::path(root) / "pub");
  // The sizes are picked so that sorting by size differs from sorting by name: 10, 500, 3000 gives
  // readme.txt, Alpha.png, zeta.bin, while by name Alpha.png leads.
  WriteFile(fs::path(root) / "readme.txt", 10);
  WriteFile(fs::path(root) / "Alpha.png", 500);
  WriteFile(fs::path(root) / "zeta.bin", 3000);
  WriteFile(fs::path(root) / "docs" / "guide.txt", 20);
  WriteFile(fs::path(root) / "docs" / "notes.txt", 30);
}

// Gives each test its own server, its own settings and a rig already logged in with the start
// folder listed. Tests act through mouse and key events or through the router, then wait on the
// rig before they check rows, selection or recorded commands.
class ViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a server the test is skipped, not failed. The site is filled before the login, so
    // the first listing already has all five entries.
    if (!server.Start()) GTEST_SKIP() << server.Error();
    FillSite(server.Root());
    rig = std::make_unique<ViewsRig>();
    ASSERT_TRUE(rig->OpenAndList(server.Port())) << rig->ShownPath();
  }

  // As the window system delivers it: a press and a release, then the second press as a
  // double click.
  void DoubleClick(const std::string& name) {
    QWidget* viewport = rig->ActiveView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rig->PointOn(name));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, rig->PointOn(name));
  }
  void Click(const std::string& name, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(rig->ActiveView()->viewport(), Qt::LeftButton, modifiers, rig->PointOn(name));
  }
  // Folders come before files whatever the order of the clicks, so expected lists must be written
  // that way.
  std::vector<std::string> Selected() {
    std::vector<std::string> names = rig->list->SelectedFolderNames();
    for (const std::string& name : rig->list->SelectedFileNames()) names.push_back(name);
    return names;
  }
  // The checked items of the menu the list showed last, submenus included.
  static std::vector<std::string> Checked(const QMenu& menu) {
    std::vector<std::string> names;
    for (QAction* action : menu.actions()) {
      // An item that opens a submenu is entered but not counted itself; only the items inside it
      // can add a name.
      if (action->menu()) {
        for (const std::string& name : Checked(*action->menu())) names.push_back(name);
      } else if (action->isChecked()) {
        names.push_back(action->text().toStdString());
      }
    }
    return names;
  }
  // Reads the top level only and keeps the ampersands that mark the shortcut letters, so expected
  // texts need them too.
  static std::vector<std::string> Texts(const QMenu& menu) {
    std::vector<std::string> texts;
    for (QAction* action : menu.actions()) {
      if (!action->isSeparator()) texts.push_back(action->text().toStdString());
    }
    return texts;
  }

  // The order matters: the rig is destroyed first, while the server still runs and the temporary
  // settings are still in place to take what the list stores on closing.
  TempSettings settings;
  test_servers::PyftpdlibServer server;
  std::unique_ptr<ViewsRig> rig;
};

TEST_F(ViewsTest, StartFolderIsListedFoldersFirstThenFilesByName) {
  EXPECT_THAT(rig->RowNames(), ElementsAre("docs", "pub", "Alpha.png", "readme.txt", "zeta.bin"));
  const QAbstractItemModel* rows = rig->list->RowModel();
  // Columns are name 0, size 1, type 2 and date 3. Row 0 is "docs", row 1 "pub" and row 3
  // "readme.txt", the file of 10 bytes.
  EXPECT_EQ(rows->index(0, 2).data().toString(), "Folder");
  EXPECT_EQ(rows->index(3, 1).data().toString().toStdString(), "10 bytes") << "under a kilobyte, the exact count";
  EXPECT_TRUE(rows->index(1, 1).data().toString().isEmpty()) << "folders show no size";
  EXPECT_FALSE(rows->index(3, 3).data().toString().isEmpty()) << "the listing's date";
  // The tree: the host, the top folder (selected, open picture) and its two folders.
  DList& tree = *rig->tree->Tree();
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "127.0.0.1");
  QTreeWidgetItem* top = tree.topLevelItem(0)->child(0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->text(0), "/");
  EXPECT_EQ(tree.currentItem(), top);
  ASSERT_EQ(top->childCount(), 2);
  EXPECT_EQ(top->child(0)->text(0), "docs");
  EXPECT_EQ(top->data(0, DList::kImageRole).toInt(), kImageOpenFolder) << "the selected folder is open";
  // Only the start folder has been listed so far; "docs" is known by name from that listing and
  // keeps the unlisted picture until it is opened.
  EXPECT_EQ(top->child(0)->data(0, DList::kImageRole).toInt(), kImageUnlisted);
  EXPECT_EQ(tree.topLevelItem(0)->data(0, DList::kImageRole).toInt(), kImageHost);
  std::string why;
  EXPECT_TRUE(rig->link.Model().IsConsistent(&why)) << why;
}

TEST_F(ViewsTest, DoubleClickOnAFolderOpensItInTheTreeAndListsItsFiles) {
  DoubleClick("docs");
  ASSERT_TRUE(rig->WaitShown("/docs")) << rig->ShownPath();
  EXPECT_THAT(rig->RowNames(), ElementsAre("guide.txt", "notes.txt"));
  QTreeWidgetItem* docs = rig->tree->Tree()->currentItem();
  ASSERT_NE(docs, nullptr);
  EXPECT_EQ(docs->text(0), "docs");
  EXPECT_TRUE(docs->parent()->isExpanded());
  // Opening a folder is handled by the views themselves, so nothing may have reached the document
  // yet; this also makes the check after the next double click exact.
  EXPECT_THAT(rig->document.commands, IsEmpty());

  // A double click on a file retrieves it through the document.
  DoubleClick("notes.txt");
  EXPECT_THAT(rig->document.commands, ElementsAre(ftpcmd::kItemRetrieveFile));
  EXPECT_THAT(rig->list->SelectedFileNames(), ElementsAre("notes.txt"));
}

TEST_F(ViewsTest, InaccessibleFolderGetsItsPicturesAndCoversTheListWithTheMessage) {
  // "docs" is listed once, then the server refuses to enter it (no link, so nothing is
  // asked); opened again it is shown from memory under the message.
  DoubleClick("docs");
  ASSERT_TRUE(rig->WaitShown("/docs"));
  // This item is kept for the rest of the test: its picture is read again after the folder has
  // been left, marked and reopened.
  QTreeWidgetItem* docs = rig->tree->Tree()->currentItem();
  rig->tree->Tree()->setCurrentItem(docs->parent());
  ASSERT_TRUE(rig->WaitShown("/"));
  // Tells the model directly, while "/" is on show. The picture in the tree changes at once, but
  // the list stays uncovered because the marked folder is not the one shown.
  rig->link.Model().LinkIsNotFolder("/docs");
  EXPECT_EQ(docs->data(0, DList::kImageRole).toInt(), kImageInaccessible);
  EXPECT_FALSE(rig->list->ListCtrl()->MessagePaneVisible());
  DoubleClick("docs");
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return rig->list->ListCtrl()->MessagePaneVisible(); }));
  EXPECT_EQ(rig->list->ListCtrl()->MessagePaneText(), "This directory is inaccessible.");
  EXPECT_EQ(docs->data(0, DList::kImageRole).toInt(), kImageInaccessibleSelected) << "selected picture";
  rig->tree->Tree()->setCurrentItem(docs->parent());
  // Going back to the parent must take the message away again, or it would cover a folder that can
  // be read.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return !rig->list->ListCtrl()->MessagePaneVisible(); }));
}

TEST_F(ViewsTest, ClickOnTheHostKeepsTheTopFolderSelected) {
  DList& tree = *rig->tree->Tree();
  QTreeWidgetItem* top = tree.currentItem();
  // The host is the top-level item and the top folder its child, so the click lands on a different
  // item from the current one and the selection must still not move.
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.topLevelItem(0)).center());
  EXPECT_EQ(tree.currentItem(), top);
}

TEST_F(ViewsTest, HeaderClickSortsByThatColumnAndIsRemembered) {
  QHeaderView* header = rig->list->ListCtrl()->DetailsView()->header();
  // The column's number is also its header section, so Size is section 1. The click goes to the
  // middle of the section, in viewport coordinates that allow for scrolling.
  auto clickHeader = [&](ListColumn column) {
    const int section = static_cast<int>(column);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      {header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                       header->height() / 2});
  };
  clickHeader(ListColumn::Size);
  // The folders have no size to compare, so their order is left open; the files must come as 10,
  // 500 and 3000 bytes.
  EXPECT_THAT(rig->RowNames(), ElementsAre(::testing::_, ::testing::_, "readme.txt", "Alpha.png", "zeta.bin"));
  EXPECT_EQ(rig->list->SortColumn(), ListColumn::Size);
  EXPECT_EQ(header->sortIndicatorSection(), 1);

  clickHeader(ListColumn::Type);
  // Folders first, then the files in the order of the Type texts the list shows.
  const QAbstractItemModel* rows = rig->list->RowModel();
  // Compares the texts the list really shows instead of fixed names. Rows 0 and 1 are the folders,
  // so the check starts at row 2, and lower case keeps capitals from affecting the order.
  std::vector<std::string> types;
  for (int row = 2; row < rows->rowCount(); ++row) types.push_back(rows->index(row, 2).data().toString().toLower().toStdString());
  EXPECT_TRUE(std::is_sorted(types.begin(), types.end())) << ::testing::PrintToString(types);
  EXPECT_EQ(rows->index(0, 2).data().toString(), "Folder");

  clickHeader(ListColumn::Name);
  EXPECT_THAT(rig->RowNames(), ElementsAre("docs", "pub", "Alpha.png", "readme.txt", "zeta.bin"));

  // Closing the window stores the sort column beside the view mode.
  clickHeader(ListColumn::Size);
  // Destroying the rig closes the list, which is when the settings are written. The rig must not
  // be used after this.
  rig.reset();
  EXPECT_EQ(ReadListType(), (ListTypeValue{ListViewMode::Details, false, ListColumn::Size}));
}

// Creates the folder when it is missing, since saving a picture does not. The macro has to be a
// string literal, because it is joined to the rest of the path at compile time.
QString ShotPath(const std::string& name) {
  const QString folder = QStringLiteral(VELMORA_BINARY_DIR "/screenshots");
  QDir().mkpath(folder);
  return folder + "/" + QString::fromStdString(name) + ".png";
}

// One view mode: the command that selects it, then what must be seen afterwards in the list, in
// its control and in the popup. The last field names both the trace and the picture file.
struct ModeCase {
  int command;
  ListViewMode mode;
  int viewType;
  const char* checkedItem;
  const char* shot;
};

TEST_F(ViewsTest, EachViewModeShowsTheListedFolderAndChecksItsMenuItem) {
  using framework::CBaseListCtrl;
  const ModeCase cases[] = {
      {ftpcmd::kViewLargeIcons, ListViewMode::LargeIcons, CBaseListCtrl::kLargeIcons, "Lar&ge Icons", "views-large-icons"},
      {ftpcmd::kViewSmallIcons, ListViewMode::SmallIcons, CBaseListCtrl::kSmallIcons, "S&mall Icons", "views-small-icons"},
      {ftpcmd::kViewList, ListViewMode::List, CBaseListCtrl::kList, "&List", "views-list"},
      {ftpcmd::kViewDetails, ListViewMode::Details, CBaseListCtrl::kDetails, "&Details", "views-details"},
  };
  // The modes are switched one after another in the same window, so each pass also checks the
  // change from the mode before it. Details comes last and stays on for the double click after the
  // loop.
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.shot);
    ASSERT_TRUE(rig->router.SendCommand(c.command));
    EXPECT_EQ(rig->list->ViewMode(), c.mode);
    EXPECT_EQ(rig->list->ListCtrl()->ViewType(), c.viewType);
    EXPECT_TRUE(rig->ActiveView()->isVisible());
    // The start folder's two folders and three files; a change of mode must not lose or reload
    // rows.
    EXPECT_EQ(rig->ActiveView()->model()->rowCount(), 5);

    // A right click on empty space shows the LView popup with this mode checked.
    QWidget* viewport = rig->ActiveView()->viewport();
    const QPoint empty(viewport->width() - 5, viewport->height() - 5);
    // Makes sure the corner is free of items, since over an item the list would offer a different
    // popup.
    ASSERT_EQ(rig->list->ListCtrl()->HitTest(empty), -1);
    QContextMenuEvent request(QContextMenuEvent::Mouse, empty, viewport->mapToGlobal(empty));
    // A right click from QTest sends just the press and the release, without a context menu event,
    // so in details the popup has to come from the mouse events themselves. The other modes are
    // sent the context menu event directly.
    if (c.mode == ListViewMode::Details) {
      QTest::mouseClick(viewport, Qt::RightButton, {}, empty);
    } else {
      QApplication::sendEvent(viewport, &request);
    }
    ASSERT_NE(rig->prompter.Menu(), nullptr);
    EXPECT_EQ(rig->prompter.Menu()->accessibleName(), "LView");
    // Exactly one item may be checked. This also tells the new menu from the one of the previous
    // pass, which had another mode checked.
    EXPECT_THAT(Checked(*rig->prompter.Menu()), ElementsAre(c.checkedItem));

    // Every row is on show in this mode; a double click on a folder opens it here too.
    testing_support::RunLoopFor(std::chrono::milliseconds(30));
    const QPixmap shot = rig->window.grab();
    EXPECT_TRUE(shot.save(ShotPath(c.shot)));
    // Row 4 is the last one, "zeta.bin"; if it has a rectangle, the layout has reached the end of
    // the list.
    EXPECT_TRUE(rig->ActiveView()->visualRect(rig->list->RowModel()->index(4, 0)).isValid());
  }
  DoubleClick("docs");
  ASSERT_TRUE(rig->WaitShown("/docs"));
}

TEST_F(ViewsTest, AutoArrangeTogglesAndIsStoredWithTheMode) {
  // Auto arrange shows in how the icon view lets items move, so the test goes to an icon mode
  // first.
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kViewSmallIcons));
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kViewAutoArrange));
  EXPECT_TRUE(rig->list->AutoArrange());
  EXPECT_TRUE(rig->router.QueryCommand(ftpcmd::kViewAutoArrange).checked);
  EXPECT_EQ(rig->list->ListCtrl()->IconView()->movement(), QListView::Static);
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kViewAutoArrange));
  EXPECT_FALSE(rig->list->AutoArrange());
  EXPECT_EQ(rig->list->ListCtrl()->IconView()->movement(), QListView::Free);
  // On, off and on again: the third toggle leaves it set, so that closing has the flag to store.
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kViewAutoArrange));
  rig.reset();
  // Small icons (1), auto arrange (4), by name.
  EXPECT_EQ(EncodeListType(ReadListType()), 5u);
}

TEST_F(ViewsTest, FilesPopupOverAnItemFollowsTheSelectionAndTheTransferType) {
  // The popup is built from the selection, so the file is selected before the menu is asked for at
  // the same point.
  Click("readme.txt");
  QWidget* viewport = rig->ActiveView()->viewport();
  const QPoint on = rig->PointOn("readme.txt");
  QContextMenuEvent request(QContextMenuEvent::Mouse, on, viewport->mapToGlobal(on));
  QApplication::sendEvent(viewport, &request);
  ASSERT_NE(rig->prompter.Menu(), nullptr);
  // Valid only until the list shows its next menu, because the prompter deletes the previous one
  // then. The second menu is therefore fetched afresh below.
  QMenu& files = *rig->prompter.Menu();
  EXPECT_EQ(files.accessibleName(), "Files");
  ASSERT_NE(files.defaultAction(), nullptr);
  EXPECT_EQ(files.defaultAction()->text(), "R&etrieve File");
  // The rig starts with transfer type 1, for which the menu offers the other choice, ASCII.
  EXPECT_THAT(Texts(files), ElementsAre("R&etrieve File", "Retrieve &as ASCII", "&View Text File", "&Copy",
                                        "&Paste", "&Delete", "P&roperties"));

  // Two files: no View Text File; ASCII transfers offer binary. The keyboard's request
  // opens the menu at the first selected item.
  rig->transferType = 0;
  Click("zeta.bin", Qt::ControlModifier);
  // A keyboard request carries no useful position, so the list has to work one out. It goes to the
  // view, which has the focus, and not to the viewport.
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
  QApplication::sendEvent(rig->ActiveView(), &key);
  ASSERT_NE(rig->prompter.Menu(), nullptr);
  EXPECT_THAT(Texts(*rig->prompter.Menu()), ElementsAre("R&etrieve File", "Retrieve &as Binary", "&Copy",
                                                          "&Paste", "&Delete", "P&roperties"));
  // Of the two selected rows, 3 and 4, "readme.txt" is the first. Only the height is compared,
  // since the menu's horizontal place in the row is left open.
  const QRect first = rig->ActiveView()->visualRect(rig->list->RowModel()->index(rig->RowOf("readme.txt"), 0));
  EXPECT_EQ(rig->prompter.lastMenuPos.y(), viewport->mapToGlobal(first.center()).y());

  // Choosing an item sends its command once the menu has gone.
  rig->prompter.Menu()->actions().front()->trigger();
  // Triggering the action does not send the command on the spot, so the event loop must run before
  // the document's record is read.
  testing_support::RunLoopUntil([&] { return !rig->document.commands.empty(); });
  EXPECT_THAT(rig->document.commands, ElementsAre(ftpcmd::kItemRetrieveFile));
}

TEST_F(ViewsTest, KeyboardOpensRetrievesDeletesAndMovesBetweenPanes) {
  // The mode does not change in this test, so the pointer stays the active view throughout.
  QAbstractItemView* view = rig->ActiveView();
  view->setFocus();
  // Enter on one folder and two files opens the folder and retrieves nothing.
  Click("pub");
  Click("readme.txt", Qt::ControlModifier);
  Click("zeta.bin", Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(rig->WaitShown("/pub"));
  EXPECT_THAT(rig->document.commands, IsEmpty());
  // "pub" has no files on the server, so an empty list is the right result here, not a listing
  // still under way.
  EXPECT_THAT(rig->RowNames(), IsEmpty());

  // Back up in the tree with the keyboard: the selection waits for the keyboard delay,
  // then the folder is shown from memory.
  DList& tree = *rig->tree->Tree();
  tree.setFocus();
  // The tree is on "pub": the first Up goes to "docs", the second to the top folder.
  QTest::keyClick(&tree, Qt::Key_Up);
  QTest::keyClick(&tree, Qt::Key_Up);
  ASSERT_TRUE(rig->WaitShown("/"));
  EXPECT_EQ(rig->RowNames().size(), 5u);
  EXPECT_EQ(rig->link.CurrentFolder(), "/") << "the server changed back to the folder";

  // Two folders selected: Enter does nothing. One file: Enter retrieves it.
  Click("docs");
  Click("pub", Qt::ControlModifier);
  // The keypad's Enter is a different key code from Return, so both are tried in this test.
  QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_THAT(rig->document.commands, IsEmpty());
  EXPECT_EQ(rig->ShownPath(), "/");
  Click("Alpha.png");
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_THAT(rig->document.commands, ElementsAre(ftpcmd::kItemRetrieveFile));

  // Delete in either pane goes to the document.
  QTest::keyClick(view, Qt::Key_Delete);
  QTest::keyClick(&tree, Qt::Key_Delete);
  // The record is not cleared between steps, so the earlier retrieve still comes first, followed
  // by one delete from each pane.
  EXPECT_THAT(rig->document.commands,
              ElementsAre(ftpcmd::kItemRetrieveFile, ftpcmd::kEditDelete, ftpcmd::kEditDelete));

  // Tab: tree -> list -> log; Shift+Tab: list -> tree.
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Tab);
  // Asks the window for its focus widget, which Qt tracks even when the window is not the active
  // one, so the check does not depend on the desktop.
  EXPECT_EQ(rig->window.focusWidget(), view);
  QTest::keyClick(view, Qt::Key_Tab);
  EXPECT_EQ(rig->window.focusWidget(), rig->log);
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(rig->window.focusWidget(), &tree);
}

TEST_F(ViewsTest, SelectAllAndInvertSelection) {
  Click("pub");
  // With only "pub" selected, inverting must give the other four rows.
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kEditInvertSelection));
  EXPECT_THAT(Selected(), ElementsAre("docs", "Alpha.png", "readme.txt", "zeta.bin"));
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kEditSelectAll));
  EXPECT_EQ(Selected().size(), 5u);
  // Inverting a full selection leaves nothing selected.
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kEditInvertSelection));
  EXPECT_THAT(Selected(), IsEmpty());
}

TEST_F(ViewsTest, FindFromTheTreeSelectsTheMatchAndFindNextGoesOn) {
  // The focus is in the tree, yet the search must run over the rows of the list.
  rig->tree->Tree()->setFocus();
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kEditFind));
  auto* dialog = rig->window.findChild<framework::CFindDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isModal());
  // None of "docs", "pub" and "Alpha.png" contains the letter, so "readme.txt" is the first row
  // that can match.
  QTest::keyClicks(dialog->TextEdit(), "E");
  QTest::mouseClick(dialog->FindButton(), Qt::LeftButton);
  // Without Match case, "E" is found in "readme.txt" first, then in "zeta.bin".
  EXPECT_THAT(Selected(), ElementsAre("readme.txt"));
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kEditFindNext));
  EXPECT_THAT(Selected(), ElementsAre("zeta.bin"));
  // No row after "zeta.bin" is left to match. The search does not start again from the top: it
  // reports the text and leaves the selection alone.
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kEditFindNext));
  EXPECT_THAT(rig->prompter.notFound, ElementsAre("E"));
  EXPECT_THAT(Selected(), ElementsAre("zeta.bin"));

  // Whole words and case: "Alpha" matches, "alp" does not.
  ASSERT_TRUE(rig->router.SendCommand(ftpcmd::kEditFind));
  dialog = rig->window.findChild<framework::CFindDialog*>();
  ASSERT_NE(dialog, nullptr);
  dialog->TextEdit()->setText("alp");
  dialog->WholeWordBox()->setChecked(true);
  // "alp" is only the beginning of "Alpha", so with whole words on there is no match, and the text
  // is added to the record after the earlier "E".
  QTest::mouseClick(dialog->FindButton(), Qt::LeftButton);
  EXPECT_THAT(rig->prompter.notFound, ElementsAre("E", "alp"));
}

// A stored number and the look it must give a new list. The low two bits hold the mode (0 large
// icons, 1 small icons, 2 list, 3 details), 0x4 is auto arrange, and 0x18 holds the sort column: 0
// name, 0x8 size, 0x10 type, 0x18 information. So 9 is 1 + 8, small icons by size.
struct StoredLookCase {
  std::uint32_t stored;
  ListViewMode mode;
  bool autoArrange;
  ListColumn sortColumn;
};

TEST(ListTypeTest, StoredValueSetsModeAutoArrangeAndSortColumn) {
  const StoredLookCase cases[] = {
      {3, ListViewMode::Details, false, ListColumn::Name},
      {9, ListViewMode::SmallIcons, false, ListColumn::Size},
      {0x4 | 0x18, ListViewMode::LargeIcons, true, ListColumn::Information},
      {2 | 0x10, ListViewMode::List, false, ListColumn::Type},
  };
  for (const StoredLookCase& c : cases) {
    SCOPED_TRACE(c.stored);
    TempSettings settings;
    // Has to be written before the view is built, because the view takes up its look on
    // construction.
    WriteListType(DecodeListType(c.stored));
    test_doubles::CModelEngineLink link;
    {
      // The inner scope closes the view before the settings are read back, and the link outlives
      // it because the view uses the link's model.
      FLView view(link.Model());
      EXPECT_EQ(view.ViewMode(), c.mode);
      EXPECT_EQ(view.AutoArrange(), c.autoArrange);
      EXPECT_EQ(view.SortColumn(), c.sortColumn);
      EXPECT_EQ(view.ListCtrl()->ViewType(), ListCtrlViewType(c.mode));
    }
    // Closing a view that nobody changed must store the same number it started from, so no part of
    // the look is lost on the way.
    EXPECT_EQ(EncodeListType(ReadListType()), c.stored);
  }
}

TEST(ListTypeTest, ClosingInSmallIconsStoresOneInTheLowBits) {
  TempSettings settings;
  test_doubles::CModelEngineLink link;
  {
    FLView view(link.Model());
    EXPECT_EQ(view.ViewMode(), ListViewMode::Details) << "no stored value: details by name";
    // Sent straight to the view, as there is no router here.
    view.OnCommand(ftpcmd::kViewSmallIcons);
  }
  // The mask keeps only the mode, so this check does not depend on auto arrange or the sort
  // column.
  EXPECT_EQ(EncodeListType(ReadListType()) & 0x3, 1u);
}

// Keys a person without a mouse relies on: Tab into the list selects the item with the
// focus frame so that Return opens it, and Shift+F10 or the Menu key opens the popup.
TEST_F(ViewsTest, TabSelectsTheFocusedItemAndTheKeyboardOpensThePopup) {
  DList& tree = *rig->tree->Tree();
  QAbstractItemView* view = rig->ActiveView();
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Tab);
  ASSERT_EQ(rig->window.focusWidget(), view);
  EXPECT_THAT(Selected(), ElementsAre("docs")) << "the first item is selected, not only framed";

  const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_F10, Qt::ShiftModifier},
                                                            {Qt::Key_Menu, Qt::NoModifier}};
  for (const auto& [key, modifiers] : keys) {
    SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
    // Clears the kept menu, so that a menu found after the key press must have been opened by that
    // key and not by the one before.
    rig->prompter.ShowMenu(nullptr, {});
    QTest::keyClick(view, key, modifiers);
    ASSERT_NE(rig->prompter.Menu(), nullptr);
    EXPECT_EQ(rig->prompter.Menu()->accessibleName(), "Files") << "the popup of the selected item";
  }

  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(rig->WaitShown("/docs")) << "Return opens what Tab reached";
}

// Details columns fit what they show and the name takes the rest of the pane.
TEST_F(ViewsTest, DetailsColumnsFitTheirContentsAndTheNameTakesTheRest) {
  rig->window.resize(900, 400);
  rig->window.show();
  // The columns are fitted to the new width as events are handled, so the loop runs before
  // anything is measured.
  testing_support::RunLoopFor(std::chrono::milliseconds(50));
  QTreeView* details = rig->list->ListCtrl()->DetailsView();
  QHeaderView* header = details->header();
  const int others = header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3);
  // The sum must match exactly: a larger one would need sideways scrolling, a smaller one would
  // leave a gap at the right.
  EXPECT_EQ(header->sectionSize(0) + others, header->width()) << "the name column takes the rest";
  EXPECT_GT(header->sectionSize(0), header->sectionSize(2));
  const QAbstractItemModel* rows = rig->list->RowModel();
  for (int column = 1; column < 4; ++column) {
    // Starts from the width the heading needs, then grows to the widest cell, so the column may
    // cut neither.
    int widest = header->sectionSizeHint(column);
    for (int row = 0; row < rows->rowCount(); ++row) {
      // The list draws text with 10 pixels of margins.
      widest = std::max(widest, details->fontMetrics().horizontalAdvance(rows->index(row, column).data().toString()) + 10);
    }
    EXPECT_GE(header->sectionSize(column), widest) << "column " << column << " is cut";
  }
}

// A width the user gives a column is kept for the next window; until then they fit.
TEST(DetailsColumns, AWidthTheUserGaveIsKept) {
  TempSettings settings;
  QStandardItemModel rows(2, 4);
  rows.setItem(0, 2, new QStandardItem(QStringLiteral("A rather long type description")));
  {
    QTreeView view;
    view.setModel(&rows);
    CDetailsColumns columns(&view, nullptr);
    columns.FitToContents();
    // Fitting resizes the sections too, but that must not count as the user's choice, or the
    // columns would stop following their contents.
    EXPECT_FALSE(columns.UserSized());
    EXPECT_GE(view.header()->sectionSize(2), view.fontMetrics().horizontalAdvance(rows.item(0, 2)->text()));
    // Stands for the user dragging the edge of the column.
    view.header()->resizeSection(2, 230);
    columns.Save();
  }
  QTreeView view;
  view.setModel(&rows);
  CDetailsColumns columns(&view, nullptr);
  // A new view and a new columns object know the width only from the settings; fitting must then
  // leave 230 alone instead of measuring the text again.
  columns.FitToContents();
  EXPECT_EQ(view.header()->sectionSize(2), 230);
}

}  // namespace
}  // namespace views_test

// Builds a single chain of folders as deep as the tree allows, checks that the widget can show and
// select its last folder, then deletes the chain and checks that no items stay behind.
TEST(FolderTreeView, FollowsTheDeepestTreeAndLetsItGo) {
  CFolderTree tree('/');
  tree.InsertRootItem("h");
  std::string path;
  // Starts at 1, so the path has one folder fewer than the depth limit.
  for (std::uint32_t level = 1; level < CFolderTree::kMaxDepth; ++level) path += "/d";
  const NodeId deepest = tree.FindByPath(path, true).item;
  ASSERT_NE(deepest, kNoNode);
  // Expands the folder and each parent up to the root, so that the whole chain is open when the
  // view takes it over.
  for (NodeId id = deepest; id != kNoNode; id = tree.Item(id)->parent) tree.SetExpanded(id, true);
  DList view(tree);
  view.resize(300, 400);
  view.Sync();
  QTreeWidgetItem* shown = view.ItemOf(deepest);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->parent()->isExpanded());
  view.SelectFolder(deepest);
  EXPECT_EQ(view.CurrentFolder(), deepest);
  // Removes the first child of the host and with it the whole chain. The items are dropped from
  // the view by the Sync that follows, so the item pointer taken earlier must not be used after
  // it.
  tree.DeleteSubtree(tree.Children(tree.Root()).front(), true);
  view.Sync();
  EXPECT_EQ(view.ItemOf(deepest), nullptr);
  // The host itself stays as the top-level item, now without children.
  EXPECT_EQ(view.topLevelItem(0)->childCount(), 0);
}
