/*
 * Checks the ping dialog and StartPing(), which opens it or shows a notice when ping is
 * unavailable. The two loopback tests send real echoes and skip where no ICMP socket can be
 * opened; the entry tests get names and echoes from a fake source. Results arrive through the
 * event loop, so the tests run it until an expected text appears.
 */
#include "framework/ping/PingDialog.h"

#include "framework/ping/ClipControl.h"
#include "framework/ping/PingTexts.h"
#include "framework/ping/StartPing.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/textview/FakeEchoSource.h"

#include <arpa/inet.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace framework {
namespace {

using namespace std::chrono_literals;
using testing_support::RunLoopUntil;

TEST(PingDialogTest, PingsTheLoopbackAddress) {
  // Code 0 means that ping can be used. Systems may refuse ICMP sockets to ordinary users, which
  // is no fault of the dialog.
  if (platform::IcmpAvailabilityCode() != 0) GTEST_SKIP() << "no ICMP socket may be opened here";
  // With false the host field is hidden and the dialog starts pinging by itself; with true, as in
  // the entry tests, it waits for the button.
  CPingDialog dialog(nullptr, "127.0.0.1", false);
  dialog.show();
  EXPECT_FALSE(dialog.HostEdit()->isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Ping 127.0.0.1");
  // A real round trip varies, so only the unit at the end is compared.
  ASSERT_TRUE(RunLoopUntil([&] { return dialog.LastTimeText().endsWith(" ms"); }));
  EXPECT_EQ(dialog.StatusText(), ping_texts::Numeric());
  EXPECT_TRUE(dialog.AverageText().endsWith(" ms"));
  EXPECT_TRUE(dialog.Clip()->IsPlaying());
}

TEST(PingDialogTest, PingsTheIpv6LoopbackAddress) {
  // IPv6 is tried on its own, because a system can offer ICMP for IPv4 alone.
  if (!platform::IcmpEchoSocket::Open(AF_INET6)) GTEST_SKIP() << "no ICMPv6 socket may be opened here";
  CPingDialog dialog(nullptr, "::1", false);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Ping ::1");
  ASSERT_TRUE(RunLoopUntil([&] { return dialog.LastTimeText().endsWith(" ms"); }));
  EXPECT_EQ(dialog.StatusText(), ping_texts::Numeric());
}

class PingDialogEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each name maps to an address and an official name that differs from it, so the window title
    // shows whether the lookup has answered.
    source->names["alias"] = {inet_addr("127.0.0.1"), "localhost.official"};
    source->names["other"] = {inet_addr("127.0.0.2"), "other.official"};
  }
  // Shared with the dialog, so a test can hold echoes back or read the lookups while the dialog
  // uses the same object.
  std::shared_ptr<FakeEchoSource> source = std::make_shared<FakeEchoSource>();
};

TEST_F(PingDialogEntryTest, EmptyHostDoesNothing) {
  CPingDialog dialog(nullptr, "", true, source, {5ms, 50ms});
  dialog.show();
  QTest::mouseClick(dialog.PingButton(), Qt::LeftButton);
  // The wait gives a lookup started by mistake time to show up; a check right after the click
  // could miss it.
  testing_support::RunLoopFor(30ms);
  EXPECT_TRUE(dialog.StatusText().isEmpty());
  EXPECT_TRUE(source->lookups.empty());
}

TEST_F(PingDialogEntryTest, TypedHostResolvesAndANewHostStartsAfresh) {
  CPingDialog dialog(nullptr, "", true, source, {5ms, 50ms});
  dialog.show();
  QTest::keyClicks(dialog.HostEdit(), "alias");
  QTest::mouseClick(dialog.PingButton(), Qt::LeftButton);
  ASSERT_TRUE(RunLoopUntil([&] { return dialog.LastTimeText() == "7 ms"; }));
  EXPECT_EQ(dialog.windowTitle(), "Ping localhost.official");
  EXPECT_EQ(dialog.StatusText(), ping_texts::Resolved());

  // Echoes are held before the second click, so the cleared fields and the typed name in the title
  // can be seen. Otherwise "7 ms" from the new host could look like the value left by the old one.
  source->holdEchoes = true;
  dialog.HostEdit()->setText("other");
  QTest::mouseClick(dialog.PingButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.LastTimeText(), ping_texts::Placeholder());
  EXPECT_EQ(dialog.AverageText(), ping_texts::Placeholder());
  EXPECT_EQ(dialog.windowTitle(), "Ping other");
  source->Release();
  ASSERT_TRUE(RunLoopUntil([&] { return dialog.windowTitle() == "Ping other.official"; }));
  ASSERT_TRUE(RunLoopUntil([&] { return dialog.LastTimeText() == "7 ms"; }));
}

TEST_F(PingDialogEntryTest, UnknownHostStopsTheAnimation) {
  CPingDialog dialog(nullptr, "nowhere", false, source, {5ms, 50ms});
  dialog.show();
  ASSERT_TRUE(RunLoopUntil([&] { return dialog.StatusText() == ping_texts::UnknownHost(); }));
  EXPECT_FALSE(dialog.Clip()->IsPlaying());
}

class RecordingPingPrompter : public CPingPrompter {
 public:
  void ShowUnavailable(QWidget*) override { ++unavailable; }
  void RunDialog(QWidget*, const std::string& host, bool) override { dialogs.push_back(host); }
  int unavailable = 0;
  std::vector<std::string> dialogs;
};

TEST(StartPingTest, UnavailablePingShowsTheNoticeInsteadOfTheDialog) {
  RecordingPingPrompter prompter;
  // The last argument is the availability code: 1 leads to the notice, 0 to the dialog.
  StartPing(nullptr, "127.0.0.1", false, prompter, 1);
  EXPECT_EQ(prompter.unavailable, 1);
  EXPECT_TRUE(prompter.dialogs.empty());
  StartPing(nullptr, "127.0.0.1", false, prompter, 0);
  EXPECT_EQ(prompter.dialogs, std::vector<std::string>{"127.0.0.1"});
}

TEST(StartPingTest, ParentGoingAwayWhileTheDialogRunsEndsItQuietly) {
  // A transfer window closes itself after its last file, also while a dialog it owns is
  // open; the dialog goes with it and StartPing returns.
  for (int availability : {0, 1}) {
    SCOPED_TRACE(availability == 0 ? "ping dialog" : "unavailable notice");
    auto* parent = new QWidget;
    parent->show();
    // The timer is set first because StartPing() blocks while its window is open; the deletion
    // then happens inside that window's event loop. There is nothing to compare: the test passes
    // when the call returns and the loop run after it ends without a crash.
    QTimer::singleShot(50ms, qApp, [parent] { delete parent; });
    StartPing(parent, "127.0.0.1", false, DefaultPingPrompter(), availability);
    testing_support::RunLoopFor(20ms);
  }
}

}  // namespace
}  // namespace framework
