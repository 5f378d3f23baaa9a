// The finger main window against a real in.fingerd on loopback: an answer in the text
// view, a user listing as a table whose users are fingered in processes of their own, the
// site file, and the commands' enabling.
#include "finger/app/FingerApp.h"
#include "finger/output/ScrollWnd.h"
#include "finger/site/FingerSiteFile.h"
#include "finger/window/FingerCommands.h"
#include "finger/texts/FingerTexts.h"
#include "finger/window/MainFrame.h"
#include "finger/window/SiteSheets.h"
#include "framework/frame/ToolbarCustomizePage.h"
#include "framework/tips/TipDialog.h"
#include "framework/archive/ArchiveCodec.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "tests/fixtures/finger/RealFingerd.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/address/FakeLauncher.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/widgets/textview/FakeTextViewPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QClipboard>
#include <QTemporaryDir>
#include <QMenu>
#include <QMenuBar>
#include <QFileInfo>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QListWidget>


namespace finger {
namespace {

using ::testing::ElementsAre;
using testing_support::RunLoopUntil;
using testing_support::SaveScreenshot;

constexpr const char* kListing =
    "Welcome to the loopback finger server.\n"
    "Login       Name              TTY Idle    When            Office\n"
    "jo       Jo Smith             p0   3d  Mon 09:12      Room 4\n"
    "ann      Ann Lee              p1       Tue 10:00      Room 12\n"
    "bob      Bob Stone            p2  1:05 Wed 11:30\n"
    "\n"
    "3 users logged in.\n";

class FingerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp() keeps the test body from running, so no test sees the frame_ that is still
    // null here.
    if (!fingerd_.Running()) GTEST_SKIP() << fingerd_.Problem();
    frame_ = std::make_unique<CMainFrame>(app_);
    ASSERT_TRUE(frame_->CreateFrame());
    // The questions are replaced before any site is opened, because a real dialog would wait for a
    // user. Error texts are collected so that a test can count them.
    frame_->Ask().saveChanges = [](QWidget*, const std::string&) { return CDocumentPrompter::SaveAnswer::No; };
    frame_->Ask().error = [this](QWidget*, const std::string& text) { errors_.push_back(text); };
    // Starts are recorded in launcher_.starts, where the path set on the next line comes back as
    // the program.
    Output()->SetLauncher(&launcher_);
    Output()->SetProgramIdentifier("/usr/bin/finger");
    Output()->SetViewPrompter(&viewPrompter_);
    frame_->resize(720, 420);
    frame_->show();
  }

  CScrollWnd* Output() const { return frame_->Output(); }
  CFingerDoc& Doc() { return frame_->Document(); }
  // Without a user the address ends after the port and asks for the listing; with "jo" it ends in
  // "/jo" and asks for that user.
  std::string Address(const std::string& user = {}) const {
    return "finger://127.0.0.1:" + std::to_string(fingerd_.Port()) + (user.empty() ? "" : "/" + user);
  }
  bool Enabled(int id) { return frame_->CommandSink()->QueryCommand(id).enabled; }
  // The extra 20 ms let events still waiting at the end of the query run before anything is
  // checked.
  void WaitForAnswer() {
    ASSERT_TRUE(RunLoopUntil([&] { return Doc().Query() == nullptr; }));
    testing_support::RunLoopFor(std::chrono::milliseconds(20));
  }

  TempSettings settings_;
  CFingerApp app_;
  test_servers::RealFingerd fingerd_;
  FakeLauncher launcher_;
  framework::FakeTextViewPrompter viewPrompter_;
  std::vector<std::string> errors_;
  // Declared last and so destroyed first: the window holds pointers to launcher_ and
  // viewPrompter_, refers to app_, and its error handler writes to errors_.
  std::unique_ptr<CMainFrame> frame_;
};

TEST_F(FingerWindowTest, UserAnswerIsShownInTheTextView) {
  fingerd_.SetUserAnswer("jo",
                         "Login: jo                               Name: Jo Smith\n"
                         "Directory: /home/jo                     Shell: /bin/bash\n"
                         "On since Mon Dec 21 09:12 (UTC) on pts/0 from 192.0.2.7\n"
                         "Mail forwarded to jo@example.org\n"
                         "Plan:\nMirror finger://127.0.0.1/ann nightly.\n");
  ASSERT_TRUE(Doc().OpenAddress(Address("jo")));
  // No event loop has run since OpenAddress(), so the query is still open and can be stopped.
  EXPECT_TRUE(Enabled(cmd::kStop));
  WaitForAnswer();
  // The server is sent the bare user name, without the host or the scheme.
  EXPECT_THAT(fingerd_.Requests(), ElementsAre("jo"));
  EXPECT_FALSE(Output()->TableShown());
  // Six line ends give six lines; the last one does not add an empty seventh.
  EXPECT_EQ(Output()->Lines().LineCount(), 6u);
  EXPECT_FALSE(Enabled(cmd::kStop));
  EXPECT_EQ(frame_->windowTitle().toStdString(), "jo@127.0.0.1 - Orbelink Finger");
  // The same picture is expected after a stopped query, in the refresh test below.
  EXPECT_EQ(frame_->StatusBar()->Animation()->CurrentIndex(), 3);
  SaveScreenshot(frame_->grab(), "finger-answer");
}

TEST_F(FingerWindowTest, ListingBecomesATableWhoseUsersAreFingeredInNewProcesses) {
  fingerd_.SetListing(kListing);
  ASSERT_TRUE(Doc().OpenAddress(Address()));
  WaitForAnswer();
  ASSERT_TRUE(Output()->TableShown());
  framework::CBaseListCtrl* table = Output()->Table();
  ASSERT_EQ(table->Model()->rowCount(), 3);
  EXPECT_EQ(table->ColumnText(0, 0), "jo");
  // Ann's idle time is blank, yet her login time is still in column 4: an empty cell keeps its
  // place and does not pull the later ones to the left.
  EXPECT_EQ(table->ColumnText(1, 4), "Tue 10:00");
  // The greeting ahead of the titles is kept outside the table, now ending in CR LF. The blank
  // line and the user count after the rows are not part of this text.
  EXPECT_EQ(Output()->LeftoverText(), "Welcome to the loopback finger server.\r\n");

  table->SelectItem(0, true, true);
  QTreeView* view = table->DetailsView();
  const QRect row = view->visualRect(table->Model()->index(0, 0));
  // Only a click on the text itself hits an item of the self-drawn table.
  const QPoint onLogin(row.left() + 6, row.center().y());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onLogin);
  // The click and the double click together may lead to one start only.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, onLogin);
  ASSERT_EQ(launcher_.starts.size(), 1u);
  EXPECT_EQ(launcher_.starts[0].program, "/usr/bin/finger");
  // The "--" ends the options, so what follows is read as an address. It names the port too,
  // because the new process must reach this same server.
  EXPECT_THAT(launcher_.starts[0].arguments,
              ElementsAre("--", "finger://127.0.0.1:" + std::to_string(fingerd_.Port()) + "/jo"));
  SaveScreenshot(frame_->grab(), "finger-table");

  // Copy: each selected row's cells joined by one blank, CR LF after each.
  frame_->CommandSink()->SendCommand(cmd::kSelectAll);
  frame_->CommandSink()->SendCommand(cmd::kCopy);
  // Empty cells still get their separator: ann's missing idle time leaves two blanks after "p1",
  // and bob's missing office leaves one before the CR LF.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "jo Jo Smith p0 3d Mon 09:12 Room 4\r\nann Ann Lee p1  Tue 10:00 Room 12\r\n"
            "bob Bob Stone p2 1:05 Wed 11:30 \r\n");
  // All three rows are selected at this point, so inverting leaves none.
  frame_->CommandSink()->SendCommand(cmd::kInvertSelection);
  EXPECT_TRUE(Output()->SelectedRows().empty());
}

TEST_F(FingerWindowTest, FindNextSearchesTheRowsAndTheContextMenuFingers) {
  fingerd_.SetListing(kListing);
  ASSERT_TRUE(Doc().OpenAddress(Address()));
  WaitForAnswer();
  ASSERT_TRUE(Output()->TableShown());
  // The lower-case "room" has to match "Room 4" and "Room 12", so this search ignores case.
  Output()->SetFindSettings({"room", true, false, false});
  EXPECT_TRUE(Enabled(cmd::kFindNext));
  frame_->CommandSink()->SendCommand(cmd::kFindNext);
  EXPECT_THAT(Output()->SelectedRows(), ElementsAre(0));
  frame_->CommandSink()->SendCommand(cmd::kFindNext);
  EXPECT_THAT(Output()->SelectedRows(), ElementsAre(1));
  frame_->CommandSink()->SendCommand(cmd::kFindNext);
  // Only rows 0 and 1 contain the word. The third search meets bob's empty office and reports the
  // text as not found instead of starting over at jo.
  EXPECT_THAT(viewPrompter_.notFound, ElementsAre("room"));

  // Find from the dialog starts again at the first row.
  Output()->RunCommand(cmd::kFind);
  ASSERT_TRUE(Output()->OpenFindDialog());
  Output()->OpenFindDialog()->TextEdit()->setText("Lee");
  Output()->OpenFindDialog()->WholeWordBox()->setChecked(true);
  Output()->OpenFindDialog()->FindButton()->click();
  // The last hit was row 1 as well. A search going on from there would have only bob's row left,
  // which has no "Lee", so this hit shows the restart.
  EXPECT_THAT(Output()->SelectedRows(), ElementsAre(1));

  // Has to be set before the event is sent: sendEvent() returns only after the menu has been shown
  // to the prompter and answered.
  viewPrompter_.choose = "Finger";
  QTreeView* view = Output()->Table()->DetailsView();
  const QRect second = view->visualRect(Output()->Table()->Model()->index(1, 0));
  // visualRect() gives viewport coordinates, so the event goes to the viewport and not to the view
  // around it.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, second.center(), view->viewport()->mapToGlobal(second.center()));
  QApplication::sendEvent(view->viewport(), &menu);
  ASSERT_EQ(viewPrompter_.menus.size(), 1u);
  EXPECT_EQ(viewPrompter_.menus[0][0], (framework::MenuItemSeen{"Finger", true, true}));
  ASSERT_EQ(launcher_.starts.size(), 1u);
  EXPECT_EQ(launcher_.starts[0].arguments[1], "finger://127.0.0.1:" + std::to_string(fingerd_.Port()) + "/ann");
}

TEST_F(FingerWindowTest, ManyUsersAreFingeredOnlyAfterAsking) {
  std::string listing = "Login       Name              TTY Idle    When            Office\n";
  for (int i = 0; i < 7; ++i) listing += "user" + std::to_string(i) + "    User\n";
  fingerd_.SetListing(listing);
  ASSERT_TRUE(Doc().OpenAddress(Address()));
  WaitForAnswer();
  int asked = 0;
  bool agree = false;
  // Both variables are captured by reference, so setting agree later changes the answer of this
  // same handler.
  Output()->SetManyUsersQuestion([&](QWidget*, int count) {
    asked = count;
    return agree;
  });
  Output()->Table()->DetailsView()->selectAll();
  // A refusal starts nobody, not even some of the seven; the result is the number of users
  // fingered.
  EXPECT_EQ(Output()->FingerSelectedUsers(), 0);
  EXPECT_EQ(asked, 7);
  agree = true;
  EXPECT_EQ(Output()->FingerSelectedUsers(), 7);
}

TEST_F(FingerWindowTest, SiteFileRoundTripsAndCommandsFollowTheSite) {
  for (int id : {cmd::kSave, cmd::kSaveAs, cmd::kProperties, cmd::kClose, cmd::kRefresh})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(frame_->windowTitle().toStdString(), "Finger Site (not connected) - Orbelink Finger");

  fingerd_.SetUserAnswer("jo", "No Plan.\n");
  ASSERT_TRUE(Doc().OpenAddress(Address("jo")));
  WaitForAnswer();
  for (int id : {cmd::kSave, cmd::kProperties, cmd::kClose, cmd::kRefresh}) EXPECT_TRUE(Enabled(id)) << id;

  QTemporaryDir dir;
  // The folder gets a name of its own because the window title shows it once the site is saved.
  const std::string folder = dir.filePath("Sites").toStdString();
  QDir().mkpath(QString::fromStdString(folder));
  const std::string path = folder + "/jo.fgr";
  // The site has no file yet, so Save() must ask for one. The proposed name is made of user and
  // host and leaves out the port.
  frame_->Ask().savePath = [&](QWidget*, const std::string& proposal) {
    EXPECT_EQ(proposal, "jo@127.0.0.1.fgr");
    return path;
  };
  ASSERT_TRUE(Doc().Save());
  // The port has to be in the file, since the server here listens on one that only this run knows.
  EXPECT_EQ(ReadWhole(path), EncodeSiteFile({"127.0.0.1", fingerd_.Port(), "jo"}));
  EXPECT_EQ(frame_->windowTitle().toStdString(), "jo@127.0.0.1 in Sites - Orbelink Finger");

  ASSERT_TRUE(Doc().Close());
  EXPECT_FALSE(Enabled(cmd::kSave));
  EXPECT_FALSE(Enabled(cmd::kProperties));
  EXPECT_EQ(Output()->Lines().LineCount(), 0u);

  // Opening the file also starts the query, which accounts for the second "jo" among the requests.
  ASSERT_TRUE(frame_->OpenSiteFile(path));
  EXPECT_EQ(Doc().Site(), (FingerSite{"127.0.0.1", fingerd_.Port(), "jo"}));
  WaitForAnswer();
  EXPECT_THAT(fingerd_.Requests(), ElementsAre("jo", "jo"));
  EXPECT_EQ(frame_->RecentFiles().Paths().front(), path);

  // A file that hands a site over by its address alone opens that site as a new one.
  const std::string handover = folder + "/handover.fgr";
  {
    std::string bytes;
    CArchiveWriter out(bytes);
    out.U32(1);
    // Here the address is written as user@host:port without a scheme; opening the file must split
    // it into the three fields of the site.
    out.Text("ann@127.0.0.1:" + std::to_string(fingerd_.Port()));
    out.Text("");
    out.Text("");
    WriteWhole(handover, bytes);
  }
  ASSERT_TRUE(frame_->OpenSiteFile(handover));
  EXPECT_EQ(Doc().Site(), (FingerSite{"127.0.0.1", fingerd_.Port(), "ann"}));
  // The handover file does not become the site's own file, so the path stays empty.
  EXPECT_EQ(Doc().PathName(), "");
  // Only opened, not changed: closing it later asks nothing.
  EXPECT_FALSE(Doc().IsModified());
  WaitForAnswer();
  // Brings jo back as the open site, the state that the damaged file must leave untouched.
  ASSERT_TRUE(frame_->OpenSiteFile(path));
  WaitForAnswer();
  EXPECT_THAT(fingerd_.Requests(), ElementsAre("jo", "jo", "ann", "jo"));

  // A damaged file leaves the open site as it was and says why.
  const std::string damaged = folder + "/damaged.fgr";
  // The length is given because the text ends in a NUL byte, which a plain C string would lose.
  WriteWhole(damaged, std::string("\xFF\xFF\xFF\xFF\x00", 5));
  EXPECT_FALSE(frame_->OpenSiteFile(damaged));
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(Doc().Site().user, "jo");
}

TEST_F(FingerWindowTest, RefreshReplacesTheAnswerAndStopEndsTheQuery) {
  fingerd_.SetUserAnswer("jo", "first line\n");
  ASSERT_TRUE(Doc().OpenAddress(Address("jo")));
  WaitForAnswer();
  frame_->CommandSink()->SendCommand(cmd::kRefresh);
  WaitForAnswer();
  // One line and not two: the second answer takes the place of the first instead of being added to
  // it.
  EXPECT_EQ(Output()->Lines().LineCount(), 1u);
  EXPECT_THAT(fingerd_.Requests(), ElementsAre("jo", "jo"));

  // No event loop runs between this refresh and the stop, so the query can't finish by itself
  // first. Query() must be null as soon as the stop command returns.
  frame_->CommandSink()->SendCommand(cmd::kRefresh);
  ASSERT_TRUE(Enabled(cmd::kStop));
  frame_->CommandSink()->SendCommand(cmd::kStop);
  EXPECT_EQ(Doc().Query(), nullptr);
  EXPECT_EQ(frame_->StatusBar()->Animation()->CurrentIndex(), 3);
  EXPECT_EQ(frame_->StatusBar()->MessageText(), "Disconnected.");
}

TEST_F(FingerWindowTest, DroppedAddressIsFingeredAndOtherTextIsRefused) {
  fingerd_.SetUserAnswer("ann", "Login: ann\n");
  // Tried while no site is open, so that IsOpen() can show that the refused text opened nothing.
  EXPECT_FALSE(frame_->OpenDroppedAddress("not an address at all"));
  EXPECT_FALSE(Doc().IsOpen());
  EXPECT_TRUE(frame_->OpenDroppedAddress(Address("ann")));
  EXPECT_EQ(Doc().Site().user, "ann");
  WaitForAnswer();
  EXPECT_THAT(fingerd_.Requests(), ElementsAre("ann"));
}

TEST_F(FingerWindowTest, OptionsSheetHoldsTheToolbarPage) {
  auto sheet = MakeOptionsSheet(frame_->Toolbars(), [this](int id) { return frame_->CommandText(id); }, frame_.get());
  sheet->show();
  testing_support::RunLoopFor(std::chrono::milliseconds(10));
  ASSERT_EQ(sheet->PageCount(), 1);
  // The cast is unchecked and relies on the tool bar page being the sheet's only page, as asserted
  // just above.
  auto* page = static_cast<CToolbarsPage*>(sheet->Page(0));
  ASSERT_NE(page->Customizer(), nullptr);
  ASSERT_EQ(page->Customizer()->BarList()->count(), 1);
  EXPECT_EQ(page->Customizer()->BarList()->item(0)->text(), "Main");
  SaveScreenshot(sheet->grab(), "finger-options");
  sheet->reject();
}

TEST_F(FingerWindowTest, TipOfTheDayShowsTheProgramsTips) {
  // Lives on the stack although it has a parent: it is gone when the test body ends, before the
  // fixture destroys frame_, so the parent never deletes it.
  CTipDialog tip(app_.Tips(), FingerTexts(), "Orbelink Finger", frame_.get());
  ASSERT_TRUE(tip.HasTips());
  // This count is fixed and has to follow when tips are added to the program or removed.
  EXPECT_EQ(tip.Tips().Count(), 8);
  tip.show();
  testing_support::RunLoopFor(std::chrono::milliseconds(10));
  SaveScreenshot(tip.grab(), "finger-tip");
  tip.reject();
}

TEST_F(FingerWindowTest, AnOpenedSiteClosesWithoutAQuestionAndDialogsFitTheWindow) {
  int asked = 0;
  // Takes the place of the fixture's handler in order to count the questions.
  frame_->Ask().saveChanges = [&](QWidget*, const std::string&) {
    ++asked;
    return CDocumentPrompter::SaveAnswer::No;
  };
  fingerd_.SetUserAnswer("jo", "No Plan.\n");
  ASSERT_TRUE(Doc().OpenAddress(Address("jo")));
  WaitForAnswer();

  // The sheets open no larger than the window they belong to, down to their least size.
  frame_->resize(400, 300);
  testing_support::RunLoopFor(std::chrono::milliseconds(10));
  for (int id : {cmd::kProperties, cmd::kOptions}) {
    QSize shown;
    QSize least;
    // Armed before the command is sent, because the sheet is modal and SendCommand() returns only
    // once it is closed. The timer fires inside the sheet's own event loop, notes its sizes and
    // closes it.
    QTimer::singleShot(50, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        shown = modal->size();
        least = modal->minimumSizeHint();
        modal->close();
      }
    });
    frame_->CommandSink()->SendCommand(id);
    // A size that was never filled in is invalid, so this fails if no sheet appeared.
    ASSERT_TRUE(shown.isValid()) << id;
    // With a window 400 wide, a sheet whose least width is 300 may take up to 400, while one that
    // needs 450 may take 450.
    EXPECT_LE(shown.width(), std::max(frame_->width(), least.width())) << id;
    EXPECT_LE(shown.height(), std::max(frame_->height(), least.height())) << id;
  }

  ASSERT_TRUE(Doc().Close());
  EXPECT_EQ(asked, 0);
  // The site is closed by now, so closing the window must not bring up the question either.
  frame_->close();
  EXPECT_EQ(asked, 0);
}

TEST_F(FingerWindowTest, AToolBarChangeIsKeptAtOnceAndStopIsNamed) {
  EXPECT_EQ(frame_->Action(cmd::kStop)->text(), "Stop");
  ASSERT_TRUE(frame_->Toolbars().AreBarsVisible());
  frame_->CommandSink()->SendCommand(cmd::kViewToolbars);
  EXPECT_FALSE(frame_->Toolbars().AreBarsVisible());
  // A program ended without closing its window: the next one reads what was changed.
  CMainFrame next(app_);
  ASSERT_TRUE(next.CreateFrame());
  next.show();
  EXPECT_FALSE(next.Toolbars().AreBarsVisible());
}

TEST_F(FingerWindowTest, TheAnswerAndTheTablePrintThroughThePrintDialogAndPreview) {
  QTemporaryDir dir;
  const std::string pdf = dir.filePath("answer.pdf").toStdString();
  // Print and preview are both expected to leave their pages in this file, which makes them
  // checkable without a printer.
  viewPrompter_.printTo = pdf;
  EXPECT_FALSE(Enabled(cmd::kPrint));
  EXPECT_EQ(frame_->Action(cmd::kPrint)->shortcut(), QKeySequence("Ctrl+P"));

  fingerd_.SetUserAnswer("jo", "Login: jo\tName: Jo Smith\nNo Plan.\n");
  ASSERT_TRUE(Doc().OpenAddress(Address("jo")));
  WaitForAnswer();
  ASSERT_TRUE(Enabled(cmd::kPrint));
  QMenu* fileMenu = frame_->menuBar()->actions().front()->menu();
  // popup() returns at once, unlike exec(), so the test can go on to take the picture and close
  // the menu.
  fileMenu->popup(frame_->mapToGlobal(QPoint(0, 20)));
  testing_support::RunLoopFor(std::chrono::milliseconds(20));
  SaveScreenshot(fileMenu->grab(), "finger-file-menu");
  fileMenu->close();
  frame_->CommandSink()->SendCommand(cmd::kPrint);
  EXPECT_EQ(viewPrompter_.printersAsked, 1);
  EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 0);
  // Removed so that the preview has to write the file again; the size of a missing file is 0, and
  // the check below would fail.
  QFile::remove(QString::fromStdString(pdf));
  frame_->CommandSink()->SendCommand(cmd::kPrintPreview);
  EXPECT_EQ(viewPrompter_.previews, 1);
  EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 0);

  // A listing prints as its table: the titles, then a line per user in columns.
  fingerd_.SetListing(kListing);
  ASSERT_TRUE(Doc().OpenAddress(Address()));
  WaitForAnswer();
  ASSERT_TRUE(Output()->TableShown());
  const std::vector<std::string> lines = Output()->TableLines();
  // The titles and three users make four lines; the server's greeting and its user count are not
  // among them.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 11), "Login  Name");
  // "Login" is the widest cell of its column with 5 letters, and two blanks follow it, so names
  // begin at position 7 and "ann" is filled up with four blanks.
  EXPECT_EQ(lines[2].substr(0, 16), "ann    Ann Lee  ");
  QFile::remove(QString::fromStdString(pdf));
  frame_->CommandSink()->SendCommand(cmd::kPrint);
  // Two prints make two; the preview in between did not ask for a printer.
  EXPECT_EQ(viewPrompter_.printersAsked, 2);
  EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 0);
}

}  // namespace
}  // namespace finger
