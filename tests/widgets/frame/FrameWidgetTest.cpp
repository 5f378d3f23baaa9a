// The explorer window's frame driven offscreen: split proportions stored and restored,
// the 50-pixel rules while dragging, split bars moved from the keyboard, panes cycled
// with F6, window placement, tool bars stored and customised, the status bar, the tip and
// the About box.
#include "framework/about/AboutBox.h"
#include "framework/command/CommandRouter.h"
#include "framework/frame/ToolbarCustomizePage.h"
#include "framework/settings/SettingsKey.h"
#include "framework/tips/TipDialog.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/commands/MenuLayout.h"
#include "ftp/app/frame/MainFrame.h"
#include "ftp/app/frame/SplitRules.h"
#include "ftp/app/log/MainCommLog.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitterHandle>
#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace ftpcmd;

// The least program object a frame can be built on. StartProgram() makes no window, because each
// test builds its own frame after it has prepared the stored settings.
class TestApp : public CBaseApp {
 public:
  TestApp() : CBaseApp("FTP") {}
  bool StartProgram() override { return true; }
  // Both parameters are results; assign() replaces whatever the caller's vector held.
  void GetToolbarInfo(int& resource, std::vector<int>& commands) const override {
    resource = 128;
    commands.assign(ToolbarButtonCommands().begin(), ToolbarButtonCommands().end());
  }
  // The tests for a first start, a damaged store and a reset all compare the bar's size with this
  // same command list.
  void AddDefaultToolbars() override { Toolbars()->AddToolBar("Main", DefaultToolbarCommands()); }
};

// Every command enabled; the frame handles its own.
class AllEnabled : public CCommandTarget {
 public:
  // Returning false leaves the command to the next target in the router's list, which is the
  // frame.
  bool OnCommand(int) override { return false; }
  // Returning true answers the state query for every id, so no command is grey when a test sends
  // it.
  bool OnUpdateCommand(int, CommandUi& ui) override {
    ui.enabled = true;
    return true;
  }
};

// Opens the key anew at each call, so a test can write before Build() and read after close()
// without keeping a key open in between.
CSettingsKey Settings() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey("\\Settings");
  return key;
}

class FrameTest : public testing::Test {
 protected:
  // Makes a new frame and new panes, and points tree, list and log at them. A test that wants a
  // second frame on the same settings calls frame.reset() first. Values that the frame should find
  // in the store are written before this call.
  void Build() {
    frame = std::make_unique<CMainFrame>(app);
    tree = new QWidget;
    list = new QWidget;
    // A plain QWidget has no focus policy by default; the F6 test needs panes that take the
    // keyboard focus as real ones do.
    tree->setFocusPolicy(Qt::StrongFocus);
    list->setFocusPolicy(Qt::StrongFocus);
    log = new MainCommLog;
    frame->SetCommandSink(&router);
    ASSERT_TRUE(frame->CreateClient(tree, list, log));
  }
  // The split positions are only meaningful once the window has a real size, so this waits until
  // it is exposed and then runs the loop briefly for the pending layout.
  void ShowAt(int width, int height) {
    frame->resize(width, height);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    testing_support::RunLoopFor(std::chrono::milliseconds(20));
  }

  // Declared first, so the temporary settings are in place before app is constructed and outlast
  // it. The frame refers to app and is therefore declared after it.
  TempSettings settings;
  TestApp app;
  AllEnabled rules;
  std::unique_ptr<CMainFrame> frame;
  // The list is built at each call and reads frame at that moment, so a frame made by a later
  // Build() is found without a new router. rules stands before the frame and thus answers state
  // queries first.
  CCommandRouter router{[this] { return std::vector<CCommandTarget*>{&rules, frame.get()}; }};
  QWidget* tree = nullptr;
  QWidget* list = nullptr;
  MainCommLog* log = nullptr;
};

TEST_F(FrameTest, WithoutStoredValuesTheTreeTakes30AndTheUpperRow80Percent) {
  Build();
  ShowAt(1000, 700);
  ViewBase& upper = frame->UpperSplit();
  CMainSplit& main = frame->MainSplit();
  EXPECT_TRUE(upper.Applied());
  // The expected value comes from the split's own client size, not from the window's 1000 pixels.
  EXPECT_EQ(upper.BarPosition(), splitrules::SizeForPercent(upper.ClientSize(), 30));
  EXPECT_EQ(main.BarPosition(), splitrules::SizeForPercent(main.ClientSize(), 80));
}

TEST_F(FrameTest, StoredProportionsAreAppliedAndStoredAgainOnClose) {
  // 50 percent can be checked exactly; the 400 below is first cut to 100, which would leave the
  // log nothing, and then the log's minimum pushes the bar up again.
  Settings().SetDword("XSplit", 50);
  Settings().SetDword("YSplit", 400);  // out of range: the whole height, less the log's minimum
  Build();
  ShowAt(1000, 700);
  ViewBase& upper = frame->UpperSplit();
  EXPECT_EQ(upper.BarPosition(), upper.ClientSize() / 2);
  EXPECT_GE(frame->MainSplit().ClientSize() - frame->MainSplit().BarPosition(), 50)
      << "the log keeps its 50 pixels";

  // A quarter of the width must come back as 25. The proportions are written on close, so the
  // store is read only after it.
  upper.MoveBarTo(upper.ClientSize() / 4);
  frame->close();
  EXPECT_EQ(Settings().GetDword("XSplit"), 25u);
  std::string appWin;
  EXPECT_TRUE(Settings().GetBinary("AppWin", appWin));
  EXPECT_EQ(appWin.size(), 16u);
  EXPECT_FALSE(Settings().GetString("Position").empty());
}

// ShowAt() is left out on purpose. Panes without a laid out size have no true percentage, and
// writing one on close would replace the user's 42 and 61.
TEST_F(FrameTest, AWindowThatWasNeverLaidOutKeepsTheStoredProportions) {
  Settings().SetDword("XSplit", 42);
  Settings().SetDword("YSplit", 61);
  Build();
  frame->close();
  EXPECT_EQ(Settings().GetDword("XSplit"), 42u);
  EXPECT_EQ(Settings().GetDword("YSplit"), 61u);
}

TEST_F(FrameTest, ABarStopsFiftyPixelsFromEitherEdge) {
  Build();
  ShowAt(800, 600);
  ViewBase& upper = frame->UpperSplit();
  // QSplitter counts a hidden handle 0 before the first pane; handle 1 is the bar between the two
  // panes.
  QSplitterHandle* bar = upper.handle(1);
  ASSERT_NE(bar, nullptr);
  QPoint grip = bar->rect().center();
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
  QTest::mouseMove(bar, bar->mapFromGlobal(upper.mapToGlobal(QPoint(5, grip.y()))));
  // A splitter handle follows a move only while the event reports the left button as held. This
  // event is built by hand for that reason: NoButton as the cause of the event, LeftButton as the
  // state. Its target, 5 pixels from the left edge, must end at 50.
  QMouseEvent drag(QEvent::MouseMove, bar->mapFromGlobal(upper.mapToGlobal(QPoint(5, 10))),
                   upper.mapToGlobal(QPoint(5, 10)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &drag);
  QTest::mouseRelease(bar, Qt::LeftButton);
  EXPECT_EQ(upper.BarPosition(), 50);

  upper.MoveBarTo(upper.ClientSize());
  // On the right side the bar's own width is taken off too, so the 50 pixels are what the list
  // really has.
  EXPECT_EQ(upper.ClientSize() - upper.handleWidth() - upper.BarPosition(), 50);
}

TEST_F(FrameTest, ShrinkingTheWindowTakesTheLogsMinimumFromTheUpperRow) {
  Build();
  ShowAt(800, 600);
  CMainSplit& main = frame->MainSplit();
  main.MoveBarTo(main.ClientSize());  // the log at its minimum
  // The window loses 300 pixels while the log has none to spare. Sharing the loss in proportion
  // would press the log under 50, so the upper row has to give all of it.
  frame->resize(800, 300);
  testing_support::RunLoopFor(std::chrono::milliseconds(20));
  QList<int> rows = main.sizes();
  EXPECT_GE(rows.back(), 50);
  EXPECT_GE(rows.front(), 50);
}

TEST_F(FrameTest, MoveVerticalMovesTheBarFromTheKeyboardAndEscGoesBack) {
  Build();
  ShowAt(800, 600);
  ViewBase& upper = frame->UpperSplit();
  const int start = upper.BarPosition();
  ASSERT_TRUE(router.SendCommand(kViewMoveVertical));
  EXPECT_TRUE(upper.KeyboardMoveActive());
  // The command moves the focus to the bar itself, and the keys must go there: arrows move it by
  // kKeyboardStep, Escape returns to where it stood when the command was sent.
  QWidget* bar = QApplication::focusWidget();
  ASSERT_EQ(bar, upper.handle(1));
  QTest::keyClick(bar, Qt::Key_Right);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(upper.BarPosition(), start + 2 * CMinSplit::kKeyboardStep);
  QTest::keyClick(bar, Qt::Key_Escape);
  EXPECT_FALSE(upper.KeyboardMoveActive());
  EXPECT_EQ(upper.BarPosition(), start);

  // The other bar, between the upper row and the log. Return ends the mode and keeps the new
  // place, so after one step up it lies above the default of 80 percent.
  ASSERT_TRUE(router.SendCommand(kViewMoveHorizontal));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(frame->MainSplit().KeyboardMoveActive());
  EXPECT_LT(frame->MainSplit().BarPosition(), splitrules::SizeForPercent(frame->MainSplit().ClientSize(), 80));
}

TEST_F(FrameTest, F6AndShiftF6CycleThroughTheThreePanes) {
  Build();
  ShowAt(800, 600);
  tree->setFocus();
  // The key goes to the frame and not to the focused pane. The order is tree, list, log and round
  // again, so Shift+F6 from the tree reaches the log.
  QTest::keyClick(frame.get(), Qt::Key_F6);
  EXPECT_EQ(QApplication::focusWidget(), list);
  EXPECT_EQ(frame->FocusedPane(), FocusPane::kList);
  QTest::keyClick(frame.get(), Qt::Key_F6);
  EXPECT_TRUE(log->hasFocus());
  QTest::keyClick(frame.get(), Qt::Key_F6);
  EXPECT_EQ(QApplication::focusWidget(), tree);
  QTest::keyClick(frame.get(), Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_TRUE(log->hasFocus());
  EXPECT_EQ(frame->FocusedPane(), FocusPane::kLog);
}

TEST_F(FrameTest, PositionWinsOverAppWin) {
  // The two stored rectangles differ in place and size, so the geometry shows which one was used.
  Settings().SetBinary("AppWin", EncodeAppWindow({40, 30, 500, 400}));
  Settings().SetString("Position", "60,70,640,480,1");
  Build();
  EXPECT_EQ(frame->PlaceWindow(1), 1);
  EXPECT_EQ(frame->geometry().size(), QSize(640, 480));
  EXPECT_EQ(frame->geometry().topLeft(), QPoint(60, 70));

  Settings().DeleteValue("Position");
  // The first frame is destroyed without close(). A close would store Position again, and the
  // second frame would find it instead of AppWin.
  frame.reset();
  Build();
  frame->PlaceWindow(1);
  EXPECT_EQ(frame->geometry().size(), QSize(500, 400)) << "AppWin alone";
}

TEST_F(FrameTest, ToolbarsAreStoredWithTheirButtonsAndRestored) {
  Build();
  ShowAt(800, 600);
  CToolBarArray& bars = frame->Toolbars();
  ASSERT_EQ(bars.Count(), 1);
  EXPECT_EQ(bars.GetToolBar(0)->windowTitle(), QStringLiteral("Main"));
  EXPECT_EQ(bars.GetToolBar(0)->Commands().size(), DefaultToolbarCommands().size());
  // The 0 is accepted among the commands and is stored and restored with them. The refused list
  // after it must leave the bar as it was, which the comparison after the restart also proves.
  ASSERT_TRUE(bars.SetBarCommands(0, {kViewRefresh, 0, kStop}));
  EXPECT_FALSE(bars.SetBarCommands(0, {kAppAbout})) << "About has no button";
  frame->close();

  frame.reset();
  Build();
  ASSERT_EQ(frame->Toolbars().Count(), 1);
  EXPECT_EQ(frame->Toolbars().GetToolBar(0)->Commands(), (std::vector<int>{kViewRefresh, 0, kStop}));

  // A damaged stored list gives the default bar.
  CSettingsKey stored(CSettingsKey::Root::CurrentUser);
  stored.ChangeKey("\\Toolbars");
  // Three bytes are no whole four-byte entry, so the list cannot be decoded. As above, the frame
  // is then dropped without close(), which would write a good list over the damaged one.
  stored.SetBinary("Bar0", "abc");
  frame.reset();
  Build();
  EXPECT_EQ(frame->Toolbars().GetToolBar(0)->Commands().size(), DefaultToolbarCommands().size());
}

TEST_F(FrameTest, TheCustomisePageAddsRemovesOrdersAndResets) {
  Build();
  CToolBarArray& bars = frame->Toolbars();
  MOCompl page(bars, [this](int id) { return frame->CommandText(id); });
  EXPECT_FALSE(page.BarList()->item(0)->text().isEmpty());
  EXPECT_EQ(page.AvailableList()->accessibleName(), QStringLiteral("Available buttons:"));

  // Take every button off, then add Refresh and Stop and put Stop first.
  while (page.CurrentList()->count() > 0) {
    // Each removal moves the next button up to row 0, so selecting row 0 every time empties the
    // list.
    page.CurrentList()->setCurrentRow(0);
    page.RemoveSelected();
  }
  auto add = [&page](int id) {
    for (int row = 0; row < page.AvailableList()->count(); ++row) {
      // The rows carry their command id in this role; searching by id keeps the test independent
      // of the order and the wording of the list.
      if (page.AvailableList()->item(row)->data(Qt::UserRole + 1).toInt() == id) {
        page.AvailableList()->setCurrentRow(row);
        page.AddSelected();
        return;
      }
    }
    ADD_FAILURE() << "no button " << id;
  };
  add(kViewRefresh);
  add(kStop);
  // The list now reads Refresh, Stop. Moving row 1 up by one gives Stop, Refresh, and the bars are
  // compared only after Apply().
  page.CurrentList()->setCurrentRow(1);
  page.MoveSelected(-1);
  page.BarList()->item(0)->setCheckState(Qt::Unchecked);
  page.Apply();
  EXPECT_EQ(bars.GetToolBar(0)->Commands(), (std::vector<int>{kStop, kViewRefresh}));
  // isHidden() is asked because the frame is never shown here: isVisible() would be false for
  // every bar, whether switched off or not.
  EXPECT_TRUE(bars.GetToolBar(0)->isHidden());

  // The reset reaches the bars without another Apply() and also shows the bar that was unchecked.
  page.ResetBars();
  EXPECT_EQ(bars.GetToolBar(0)->Commands().size(), DefaultToolbarCommands().size());
  EXPECT_FALSE(bars.GetToolBar(0)->isHidden());
}

TEST_F(FrameTest, TheToolbarsAndStatusBarCommandsToggle) {
  Build();
  ShowAt(800, 600);
  // The same command hides and shows. The status bar is switched in between to prove that the two
  // states do not disturb each other.
  ASSERT_TRUE(router.SendCommand(kViewToolbars));
  EXPECT_FALSE(frame->Toolbars().AreBarsVisible());
  ASSERT_TRUE(router.SendCommand(kViewStatusBar));
  EXPECT_TRUE(frame->statusBar()->isHidden());
  ASSERT_TRUE(router.SendCommand(kViewToolbars));
  EXPECT_TRUE(frame->Toolbars().AreBarsVisible());
}

TEST_F(FrameTest, TheStatusBarShowsProgressAndTheConnectionAnimation) {
  Build();
  ShowAt(800, 600);
  CWSStatusBar* status = frame->StatusBar();
  EXPECT_EQ(status->MessageText(), "For Help, press F1");
  EXPECT_EQ(status->Animation()->CurrentIndex(), CStatusAnimation::kDisconnected);
  // 200 is the total and 50 the amount done. The bar's value is that amount, not the 25 percent it
  // makes. A total of 0, as in the second call, hides the bar.
  status->SetStatus("Receiving", 200, 50, CStatusAnimation::kReceiving, 0);
  EXPECT_TRUE(status->Progress()->isVisible());
  EXPECT_EQ(status->Progress()->value(), 50);
  EXPECT_TRUE(status->Animation()->IsMoving());
  status->SetStatus("", 0, 0, CStatusAnimation::kIdle, 0);
  EXPECT_FALSE(status->Progress()->isVisible());
  EXPECT_FALSE(status->Animation()->IsMoving());
}

TEST_F(FrameTest, TheHolePunchingModePunchesRoundHolesThatDoNotOverlap) {
  // Written before Build(), so that the new frame finds the mode switched on.
  CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("SwissCheese", 1);
  Build();
  ShowAt(800, 600);
  ASSERT_TRUE(frame->SwissCheese());
  EXPECT_TRUE(frame->PunchHole(16383, 16383, 16383));
  QRect hole = frame->Holes().boundingRect();
  // The size grows from 30 to 100 pixels as the number goes from 0 to 32767. Here 16383 * 70 /
  // 32767 is 34 in whole numbers, which makes a hole 64 pixels wide.
  EXPECT_EQ(hole.width(), 16383 * 70 / 32767 + 30);
  EXPECT_FALSE(frame->PunchHole(16383, 16383, 16383)) << "the same place again";
  // A hole is a part missing from the window's mask, so its centre must lie outside the mask.
  EXPECT_FALSE(frame->mask().contains(hole.center()));
  frame->resize(700, 500);
  testing_support::RunLoopFor(std::chrono::milliseconds(20));
  EXPECT_TRUE(frame->Holes().isEmpty()) << "a resize closes the holes";
}

TEST_F(FrameTest, TheSiteMenuListsTheRecentFilesInPlaceOfItsPlaceholder) {
  Build();
  std::vector<std::string> recent = {"/home/u/Sites/alpha.ftp", "/home/u/R&D.ftp"};
  // The function holds recent by reference and is asked again at each opening, so clearing the
  // vector later is enough to change the menu.
  frame->SetRecentFiles([&recent] { return recent; });
  QMenu* site = frame->menuBar()->actions().front()->menu();
  ASSERT_NE(site, nullptr);
  // Emitted by hand to refill the entries without opening a popup, which would need a user to
  // close it.
  emit site->aboutToShow();
  EXPECT_EQ(frame->Action(kFileMruFirst)->text(), QStringLiteral("&1 alpha.ftp"));
  // In a menu text a single & marks the access key, so the one in the file name is doubled to
  // appear as itself. The folder is left off.
  EXPECT_EQ(frame->Action(kFileMruFirst + 1)->text(), QStringLiteral("&2 R&&D.ftp"));
  EXPECT_TRUE(frame->Action(kFileMruFirst + 1)->isVisible());
  EXPECT_FALSE(frame->Action(kFileMruFirst + 2)->isVisible());

  recent.clear();
  emit site->aboutToShow();
  EXPECT_EQ(frame->Action(kFileMruFirst)->text(), QStringLiteral("Recent File"));
  EXPECT_TRUE(frame->Action(kFileMruFirst)->isVisible());
  EXPECT_FALSE(frame->Action(kFileMruFirst)->isEnabled()) << "an empty list shows a grey placeholder";
  EXPECT_FALSE(frame->Action(kFileMruFirst + 1)->isVisible());
}

TEST_F(FrameTest, MenusFollowTheChainAsTheyOpen) {
  Build();
  QAction* statusBar = frame->Action(kViewStatusBar);
  // Gives each kind of answer a target can give, a grey command, a checked one and a changed text,
  // and stands before the frame in the chain.
  class Checked : public CCommandTarget {
   public:
    bool OnCommand(int) override { return false; }
    bool OnUpdateCommand(int id, CommandUi& ui) override {
      ui.enabled = id != kFileSave;
      ui.checked = id == kViewStatusBar;
      if (id == kItemRetrieveAs) ui.text = "Retrieve &as ASCII";
      return true;
    }
  } checked;
  CCommandRouter chain([&] { return std::vector<CCommandTarget*>{&checked, frame.get()}; });
  frame->SetCommandSink(&chain);
  // Asks the chain for the state of the actions at once, without a menu having to open.
  frame->UpdateActions();
  EXPECT_TRUE(statusBar->isChecked());
  EXPECT_FALSE(frame->Action(kFileSave)->isEnabled());
  EXPECT_EQ(frame->Action(kFileSave)->toolTip(), QStringLiteral("Save"));
  EXPECT_EQ(frame->Action(kFileSave)->statusTip(), QStringLiteral("Save the FTP site"));
}

TEST(TipDialog, OkRemembersTheTipAndTheCheckBoxCancelNothing) {
  TempSettings settings;
  constexpr auto texts = std::to_array<ResTextEntry>({{10, "first"}, {11, "second"}, {12, "third"}});
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  {
    CTipDialog dialog(TipSource{10, {}, {}}, texts, "Orbelink FTP");
    // With nothing stored the index counts as 0, and the dialog steps on before it shows a tip,
    // hence "second". Two steps back pass "first" and wrap round to "third".
    EXPECT_EQ(dialog.TipText()->text(), QStringLiteral("second"));
    // A screen reader hears the tip, not only that there is one.
    QAccessibleInterface* tip = QAccessible::queryAccessibleInterface(dialog.TipText());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(QAccessible::Name), QStringLiteral("Tip"));
    EXPECT_EQ(tip->text(QAccessible::Description), QStringLiteral("second"));
    EXPECT_TRUE(dialog.ShowAtStartup()->isChecked());
    QTest::mouseClick(dialog.PreviousButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.PreviousButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.TipText()->text(), QStringLiteral("third"));
    dialog.ShowAtStartup()->setChecked(false);
    dialog.reject();
  }
  EXPECT_FALSE(general.ValueExists("TipOfTheDay")) << "Cancel writes nothing";
  {
    CTipDialog dialog(TipSource{10, {}, {}}, texts, "Orbelink FTP");
    // The cancelled dialog left no trace, so this one starts at the same tip again.
    EXPECT_EQ(dialog.TipText()->text(), QStringLiteral("second"));
    dialog.ShowAtStartup()->setChecked(false);
    dialog.show();
    dialog.close();  // the close box counts as OK
  }
  EXPECT_EQ(general.GetDword("TipOfTheDay"), 0u);
  // Despite its name the value is the index of the tip last shown: 1 is "second", and the next
  // dialog goes on with "third".
  EXPECT_EQ(Settings().GetDword("TipCount"), 1u);
  CTipDialog again(TipSource{10, {}, {}}, texts, "Orbelink FTP");
  EXPECT_EQ(again.TipText()->text(), QStringLiteral("third"));
  EXPECT_FALSE(again.ShowAtStartup()->isChecked());
  // No text has the id 99, so the list is empty and Run() returns at once instead of waiting for a
  // user.
  CTipDialog none(TipSource{99, {}, {}}, texts, "Orbelink FTP");
  EXPECT_EQ(none.Run(), QDialog::Rejected) << "no tips: nothing shown";
}

TEST(AboutBox, ShiftCtrlAltDoubleClickPlaysTheAnimationOnce) {
  CAboutBox box({"Orbelink FTP", "app/ftp", true, "Nov 25 1995", "14:22:52"});
  box.show();
  EXPECT_EQ(box.windowTitle(), QStringLiteral("About Orbelink FTP"));
  QTest::mouseDClick(&box, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
  EXPECT_FALSE(box.AnimationShown()) << "all three keys are needed";
  QTest::mouseDClick(&box, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier,
                     QPoint(5, 5));
  EXPECT_TRUE(box.AnimationShown());
  // The animation ends by itself while the loop runs, and then the ordinary picture has to be
  // back.
  EXPECT_TRUE(testing_support::RunLoopUntil([&box] { return !box.AnimationShown(); }));
  EXPECT_TRUE(box.Picture()->isVisible());
}

}  // namespace
