// The site transfer dialog: what it shows in mid-transfer, and the two kinds of Cancel.

#include "ftp/app/transferui/SiteTransferDialog.h"

#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the transfer dialog by hand through the calls a transfer would make, with time, the
// session question and the session reset replaced by test doubles. StartMidTransfer brings the
// dialog to the same half-finished state for each test, which then presses Cancel, starts a scan
// or ends the command and reads the result back. Time passes only when a test adds to
// FakeClock::now, so nothing here depends on real waiting.
class FakeClock : public CTransferClock {
 public:
  int64_t NowMs() const override { return now; }
  int64_t now = 0;
};

// Answers the session question without showing a box and counts how often it was put, so a test
// can tell "not asked" from "asked and answered No".
class ScriptedCancelPrompter : public CSessionCancelPrompter {
 public:
  bool AskCancelSession(QWidget*) override {
    ++asked;
    return answer;
  }
  bool answer = false;
  int asked = 0;
};

class SiteTransferDialogTest : public ::testing::Test {
 protected:
  // The reset callback only counts, so a test sees that a session reset was requested without
  // needing a session.
  SiteTransferDialogTest() : dialog_(nullptr, clock_, prompter_, [this] { ++resets_; }) {}

  // The order matters: the dialog is armed, told that a transfer has begun, and given its file
  // before any progress. The two reports lie 4 seconds apart on the fake clock and move from
  // 524,288 to 2,621,440 of 5,242,880 bytes, which is exactly 50 percent.
  void StartMidTransfer() {
    dialog_.ShowForTransfer();
    dialog_.TransferEventSeen();
    dialog_.StartFile(5'242'880, "/home/me/Downloads/Velmora/release-notes.pdf", true, false);
    dialog_.Report(5'242'880, 524'288);
    clock_.now += 4'000;
    dialog_.Report(5'242'880, 2'621'440);
  }

  TempSettings settings_;
  FakeClock clock_;
  ScriptedCancelPrompter prompter_;
  int resets_ = 0;
  // Declared last because it is handed clock_ and prompter_ and its callback writes to resets_:
  // they are built before it and destroyed after it.
  CSiteTransferDialog dialog_;
};

TEST_F(SiteTransferDialogTest, ShowsTheFileWhereItGoesAndHowFarItIs) {
  EXPECT_FALSE(dialog_.isVisible()) << "made hidden, shown at the first file";
  StartMidTransfer();
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_EQ(dialog_.FileNameText(), "release-notes.pdf");
  // Only the last folder of the path is shown: /home/me/Downloads/Velmora/release-notes.pdf gives
  // "Velmora".
  EXPECT_EQ(dialog_.FromToText(), "To: Velmora");
  EXPECT_EQ(dialog_.Progress().Percent(), 50);
  EXPECT_TRUE(dialog_.BarShown());
  EXPECT_FALSE(dialog_.DoneText().isEmpty());
  dialog_.resize(420, dialog_.sizeHint().height());
  testing_support::SaveScreenshot(dialog_, "site-transfer-dialog");

  dialog_.EndOfCommand();
  EXPECT_FALSE(dialog_.isVisible());
}

// A screen reader hears each field's value with what the field is.
TEST_F(SiteTransferDialogTest, EveryValueIsExposedToScreenReaders) {
  StartMidTransfer();
  // Guards the comparison below: with empty values it would be satisfied by the bare field names.
  EXPECT_FALSE(dialog_.FileNameText().isEmpty() || dialog_.DoneText().isEmpty());
  struct Case {
    QString field;
    QString value;
  };
  const Case cases[] = {{"File name", dialog_.FileNameText()},
                        {"Folder", dialog_.FromToText()},
                        {"Transferred", dialog_.DoneText()},
                        {"Time remaining", dialog_.TimeRemainingText()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field.toStdString());
    QAccessibleInterface* found = nullptr;
    for (QLabel* label : dialog_.findChildren<QLabel*>()) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
      if (face && face->text(QAccessible::Name).startsWith(c.field)) found = face;
    }
    ASSERT_NE(found, nullptr);
    // A value is read as "File name: release-notes.pdf". Without a value the name is the field
    // alone, with no trailing colon.
    EXPECT_EQ(found->text(QAccessible::Name), c.value.isEmpty() ? c.field : c.field + ": " + c.value);
  }
}

TEST_F(SiteTransferDialogTest, TheFirstCancelAbortsTheFileTheSecondAsksAboutTheSession) {
  StartMidTransfer();
  EXPECT_FALSE(dialog_.AbortRequested());
  QTest::mouseClick(dialog_.CancelButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog_.AbortRequested());
  EXPECT_EQ(dialog_.windowTitle(), "Attempting to abort transfer...");
  EXPECT_EQ(prompter_.asked, 0);
  EXPECT_TRUE(dialog_.isVisible()) << "the dialog stays until the command ends";

  prompter_.answer = false;
  QTest::mouseClick(dialog_.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(prompter_.asked, 1);
  EXPECT_EQ(resets_, 0) << "No leaves the session alone";
  EXPECT_TRUE(dialog_.AbortRequested());

  prompter_.answer = true;
  // Escape takes the same path as the button. The abort is still pending, so this counts as
  // another Cancel and asks again; Yes then runs the reset callback once.
  QTest::keyClick(&dialog_, Qt::Key_Escape);
  EXPECT_EQ(prompter_.asked, 2);
  EXPECT_EQ(resets_, 1);

  // The next transfer event clears the request, or the following file would be aborted by a press
  // meant for the previous one.
  dialog_.TransferEventSeen();
  EXPECT_FALSE(dialog_.AbortRequested()) << "a press covers the file that was moving";
}

TEST_F(SiteTransferDialogTest, CancelCannotBePressedWhileAVirusCheckRuns) {
  StartMidTransfer();
  dialog_.SetScanning(true);
  EXPECT_FALSE(dialog_.CancelButton()->isEnabled());
  // Closing the window is another way to cancel, so it must be held back during the scan as well,
  // not just the button.
  dialog_.close();
  EXPECT_FALSE(dialog_.AbortRequested());
  dialog_.SetScanning(false);
  EXPECT_TRUE(dialog_.CancelButton()->isEnabled());
}

}  // namespace
