// The finger window from the keyboard alone, against a real in.fingerd: every accelerator
// works as soon as the window shows, and Return and the menu key act on the focused row
// of the user table.
#include "finger/app/FingerApp.h"
#include "finger/output/ScrollWnd.h"
#include "finger/window/FingerCommands.h"
#include "finger/window/MainFrame.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "tests/fixtures/finger/RealFingerd.h"
#include "tests/fixtures/finger/ScriptedFingerServer.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/address/FakeLauncher.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/widgets/textview/FakeTextViewPrompter.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWhatsThis>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace finger {
namespace {

using ::testing::ElementsAre;
using testing_support::RunLoopUntil;

constexpr const char* kListing =
    "Login       Name              TTY Idle    When            Office\n"
    "jo       Jo Smith             p0   3d  Mon 09:12      Room 4\n"
    "ann      Ann Lee              p1       Tue 10:00      Room 12\n"
    "bob      Bob Stone            p2  1:05 Wed 11:30\n";

class FingerKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fingerd_.Running()) GTEST_SKIP() << fingerd_.Problem();
    frame_ = std::make_unique<CMainFrame>(app_);
    ASSERT_TRUE(frame_->CreateFrame());
    frame_->Ask().saveChanges = [](QWidget*, const std::string&) { return CDocumentPrompter::SaveAnswer::No; };
    frame_->Ask().chooseSite = [](QWidget*) { return std::optional<FingerSite>(); };
    frame_->Ask().openPath = [](QWidget*) { return std::string(); };
    frame_->Ask().savePath = [](QWidget*, const std::string&) { return std::string(); };
    frame_->Ask().error = [](QWidget*, const std::string&) {};
    Output()->SetLauncher(&launcher_);
    Output()->SetProgramIdentifier("/usr/bin/finger");
    Output()->SetViewPrompter(&viewPrompter_);
    frame_->resize(720, 420);
    frame_->show();
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  }

  CScrollWnd* Output() const { return frame_->Output(); }
  CFingerDoc& Doc() { return frame_->Document(); }
  std::string Address(uint16_t port) const { return "finger://127.0.0.1:" + std::to_string(port); }
  void WaitForAnswer() { ASSERT_TRUE(RunLoopUntil([&] { return Doc().Query() == nullptr; })); }
  QTreeView* TableView() const { return Output()->Table()->DetailsView(); }
  void ShowListing() {
    fingerd_.SetListing(kListing);
    ASSERT_TRUE(Doc().OpenAddress(Address(fingerd_.Port())));
    WaitForAnswer();
    ASSERT_TRUE(Output()->TableShown());
    Output()->setFocus();
    ASSERT_TRUE(TableView()->hasFocus());
  }
  // Presses a key where the user's key would go: at the widget with the focus.
  void Press(const QKeySequence& keys) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame_.get();
    QTest::keyClick(target, keys[0].key(), keys[0].keyboardModifiers());
  }
  // The menu key as the toolkit delivers it on X11: the platform turns the key into a
  // keyboard context-menu request, which goes to the widget with the focus at its input
  // cursor rectangle (for an item view, the current item's rectangle in its viewport).
  void PressMenuKey() {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    const QRect cursor = target->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint pos(cursor.left(), cursor.center().y());
    QContextMenuEvent event(QContextMenuEvent::Keyboard, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
  }

  TempSettings settings_;
  CFingerApp app_;
  test_servers::RealFingerd fingerd_;
  FakeLauncher launcher_;
  framework::FakeTextViewPrompter viewPrompter_;
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(FingerKeyboardTest, EveryAcceleratorWorksBeforeAnyMenuWasOpened) {
  ShowListing();
  Output()->SetFindSettings({"Lee", true, false, false});
  std::map<int, int> triggered;
  for (const cmd::Accelerator& accelerator : cmd::Accelerators()) {
    if (triggered.count(accelerator.id)) continue;
    triggered[accelerator.id] = 0;
    QAction* action = frame_->Action(accelerator.id);
    QObject::connect(action, &QAction::triggered, action, [&triggered, id = accelerator.id] { ++triggered[id]; });
  }
  // Whatever a command opens is closed again, so that the next key reaches the window.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    if (QWhatsThis::inWhatsThisMode()) QWhatsThis::leaveWhatsThisMode();
  });
  closer.start(20);

  std::vector<std::string> ran;
  for (const cmd::Accelerator& accelerator : cmd::Accelerators()) {
    if (!frame_->CommandSink()->QueryCommand(accelerator.id).enabled) continue;
    const int before = triggered[accelerator.id];
    Press(QKeySequence(QString::fromUtf8(accelerator.keys.data(), qsizetype(accelerator.keys.size()))));
    EXPECT_EQ(triggered[accelerator.id], before + 1) << accelerator.keys;
    ran.emplace_back(accelerator.keys);
    ASSERT_TRUE(RunLoopUntil([] { return !QApplication::activeModalWidget() && !QWhatsThis::inWhatsThisMode(); }));
    WaitForAnswer();
    // A closed dialog gives the activation back to the window (the window manager's part).
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    if (!Output()->TableShown()) ShowListing();
    TableView()->setFocus();
    TableView()->selectionModel()->select(TableView()->model()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The accelerators of everything a shown listing allows were among them.
  for (const char* keys : {"Ctrl+A", "Ctrl+C", "Ctrl+F", "Ctrl+N", "Ctrl+O", "Ctrl+S", "F3", "F5",
                           "Shift+F1", "Ctrl+Ins", "Alt+Return"}) {
    EXPECT_NE(std::find(ran.begin(), ran.end(), keys), ran.end()) << keys;
  }

  // Esc stops a query that is still running.
  test_servers::ScriptedFingerServer silent({}, test_servers::ScriptedFingerServer::End::kStayOpen);
  ASSERT_TRUE(Doc().OpenAddress(Address(silent.Port())));
  ASSERT_TRUE(RunLoopUntil([&] { return !silent.Received().empty(); }));
  Press(QKeySequence(Qt::Key_Escape));
  EXPECT_EQ(Doc().Query(), nullptr);
}

TEST_F(FingerKeyboardTest, ReturnAndTheMenuKeyFingerTheFocusedRow) {
  ShowListing();
  const std::string prefix = Address(fingerd_.Port()) + "/";
  Press(QKeySequence(Qt::Key_Down));  // from jo to ann
  ASSERT_EQ(TableView()->currentIndex().row(), 1);
  Press(QKeySequence(Qt::Key_Return));
  ASSERT_EQ(launcher_.starts.size(), 1u);
  EXPECT_THAT(launcher_.starts[0].arguments, ElementsAre("--", prefix + "ann"));

  // The menu key's menu is for the focused row, even with another row selected.
  TableView()->selectionModel()->setCurrentIndex(TableView()->model()->index(2, 0),
                                                 QItemSelectionModel::NoUpdate);
  viewPrompter_.choose = "Finger";
  PressMenuKey();
  ASSERT_EQ(viewPrompter_.menus.size(), 1u);
  ASSERT_EQ(launcher_.starts.size(), 2u);
  EXPECT_THAT(launcher_.starts[1].arguments, ElementsAre("--", prefix + "bob"));
  EXPECT_THAT(Output()->SelectedRows(), ElementsAre(2));
}

}  // namespace
}  // namespace finger
