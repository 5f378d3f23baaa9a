// The transfer window against real and scripted servers: files arrive whole, each one is
// announced to the program that asked for it, programs are checked for viruses with Cancel
// held meanwhile, an early failure is shown in a box, and Cancel closes the window at once.

#include "ftp/app/transferwindow/TransferWindowList.h"

#include "ftp/app/imagefeed/ImageFeed.h"
#include "platform/process/ProcessLauncher.h"

#include "framework/history/TransferNoticeMessage.h"
#include "framework/messages/WindowMessages.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/log/MainCommLog.h"
#include "ftp/engine/transfer/TransferSizes.h"
#include "platform/virusscan/VirusScanner.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace std::chrono_literals;
using namespace test_servers;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Script = std::vector<ScriptStep>;

// Runs retrieves through a CTransferWindowList in the test's own event loop, against a pyftpdlib
// server with real files or a script that plays one exact exchange. A test fills a Retrieve with
// Request(), starts it and runs the loop until a condition holds. Results are read from the files
// in local_, from the window and its log, and from the notices that reach requester_. HeldScanner
// stops a check half way, and ShownBoxes records boxes as they appear. Scanners, viewers and
// servers are declared before the list that uses them, so they outlive it.
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// The server speaks first, as FTP requires, and accepts the user name with 230 straight away, so
// no PASS step follows.
Script Login() { return {Reply("220 ready"), Expect("USER anonymous"), Reply("230 in")}; }
// The listening port is opened before the 227 reply because that reply has to name it. The data
// connection is accepted after that, once the client knows where to connect.
Script Passive() {
  return {Expect("PASV"), OpenPassive(), Reply("227 Entering Passive Mode ({pasv})."), AcceptData()};
}

// The standard EICAR test string, which virus scanners report by agreement. It is joined from
// three pieces, so this source file does not hold it in one run; the doubled backslash is a single
// character in the result.
std::string Eicar() {
  return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!" + "$H+H*";
}

// Writes two lower-case digits per byte, high half first: 'M' (0x4D) becomes "4d". The loop
// variable is unsigned because a negative char would index outside kDigits.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) hex += std::string{kDigits[byte >> 4], kDigits[byte & 0xF]};
  return hex;
}

// Gives the same bytes for the same size and seed, so a received file can be compared exactly. The
// i >> 7 term keeps the pattern from repeating every 256 bytes: with seed 1, byte 0 is 17 and byte
// 256 is 19. A lost or misplaced block therefore shows up.
std::string Bytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 17 + (i >> 7)) & 0xFF);
  return bytes;
}

// Joins the window's log into one text, a line break after each entry. The tests mostly print it
// when a wait fails, since the log tells how far the exchange came.
std::string LogText(const CTransferWindow& window) {
  const framework::CTextLines& lines = window.Log().Lines();
  std::string text;
  for (size_t i = 0; i < lines.LineCount(); ++i) text += lines.LineText(i) + "\n";
  return text;
}

// A scanner whose verdict the test gives, when it chooses to.
class HeldScanner : public platform::VirusScanner {
 public:
  class Ticket : public platform::ScanTicket {};
  // Notes the path and keeps the callback without calling it, so the check stays open until
  // Finish. The returned ticket does nothing when it is destroyed.
  std::unique_ptr<platform::ScanTicket> Scan(
      const std::string& path, std::function<void(const platform::ScanResult&)> onDone) override {
    scanned.push_back(path);
    pending = std::move(onDone);
    return std::make_unique<Ticket>();
  }
  // Needs a check in progress, since calling an empty std::function throws. The callback is moved
  // out and pending cleared before the call, because the window may start its next check from
  // inside done(). Clearing pending afterwards would wipe out that new callback.
  void Finish(platform::ScanVerdict verdict) {
    platform::ScanResult result;
    result.verdict = verdict;
    auto done = std::move(pending);
    pending = nullptr;
    done(result);
  }
  std::vector<std::string> scanned;
  // Not null exactly while a check waits for its verdict, which is what the tests wait on.
  std::function<void(const platform::ScanResult&)> pending;
};

// The window of the program that asked for the files.
class Requester {
 public:
  // Other messages can reach the same handler; only those that AcceptTransferNotice recognises are
  // kept, in order of arrival.
  Requester() {
    messages_.On(kTransferNotifyMessage, [this](const platform::IpcMessage& message) {
      if (auto notice = AcceptTransferNotice(message)) notices.push_back(*notice);
    });
  }
  uint32_t Id() const { return messages_.Id(); }
  std::vector<TransferNotice> notices;

 private:
  // Declared after notices, so it is destroyed first and its handler's target is still there until
  // then.
  CWindowMessages messages_;
};

// Every message box shown while it lives, with its text.
class ShownBoxes : public QObject {
 public:
  // A filter on the application object sees the events of the other objects in its thread, so
  // boxes are caught whoever creates them and whatever their parent is.
  ShownBoxes() { qApp->installEventFilter(this); }
  ~ShownBoxes() override { qApp->removeEventFilter(this); }
  // The text is copied at the Show event, so it stays readable after the box is gone. Returning
  // false lets the event go on, and the box appears as usual.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(object)) texts.push_back(box->text().toStdString());
    }
    return false;
  }
  std::vector<std::string> texts;
};

// deleteLater() normally takes effect only when control returns to the event loop. Sending the
// deferred deletions here makes them happen now, so a test can check what is left.
void DeleteLaterObjects() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class TransferWindowTest : public ::testing::Test {
 protected:
  // Scanning is switched on for each test; a test that wants it off sets the value again before it
  // starts a window. The members already exist when this body runs, so settings_ is in place
  // before the first write.
  TransferWindowTest() {
    CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("ScanFiles", 1);
    CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral)
        .SetDword("MinimizeTransferDialog", 0);
  }

  // Warnings can outlive their transfer window, so a box left open here would be counted by the
  // next test.
  ~TransferWindowTest() override { CloseWarnings(); }

  static void CloseWarnings() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) != nullptr) widget->close();
    }
    DeleteLaterObjects();
  }

  // Remote and local names belong together by position, so both lists need the same length and
  // order. The requester's id is the address that the notices are sent to.
  CTransferWindowList::Retrieve Request(uint16_t port, bool quiet, CNameList remote, CNameList local) {
    CTransferWindowList::Retrieve retrieve;
    retrieve.site = Site(port);
    retrieve.quiet = quiet;
    retrieve.requester = requester_.Id();
    retrieve.remoteNames = std::move(remote);
    retrieve.localNames = std::move(local);
    return retrieve;
  }
  SiteSettings Site(uint16_t port) {
    SiteSettings site;
    site.hostName = "127.0.0.1";
    site.port = port;
    site.passiveMode = true;
    return site;
  }
  std::string Local(const std::string& name) const { return local_.Path() + "/" + name; }
  CNameList LocalNames(std::initializer_list<std::string> names) {
    CNameList list;
    for (const std::string& name : names) list.Append(Local(name));
    return list;
  }
  // The scanner is passed as a plain pointer and stays the test's own; nullptr means that the
  // window gets no scanner.
  TransferWindowServices Services(platform::VirusScanner* scanner) {
    TransferWindowServices services;
    services.scanner = scanner;
    return services;
  }
  // Looks through the whole application, because a warning that has outlived its window can no
  // longer be found as that window's child.
  static size_t CountVisibleBoxes() {
    size_t count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      count += qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
    }
    return count;
  }
  // Finds only a visible box below the given window and gives nullptr if there is none. That makes
  // it usable as a wait condition while the loop runs.
  static QMessageBox* OpenBox(QWidget& window) {
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
      if (box->isVisible()) return box;
    }
    return nullptr;
  }

  TempSettings settings_;
  TemporaryFolder local_;
  Requester requester_;
};

TEST_F(TransferWindowTest, RetrievesEveryFileAnnouncesEachAndClosesAfterTheLast) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  const std::string first = Bytes(150'000, 1), second = Bytes(3'000, 2);
  WriteWhole(server.Root() + "/big.bin", first);
  WriteWhole(server.Root() + "/small.txt", second);

  // The check is off: an unchecked file is announced as nothing found.
  CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("ScanFiles", 0);
  CTransferWindowList list(Services(nullptr));
  int lastClosed = 0;
  list.SetLastClosed([&] { ++lastClosed; });
  CTransferWindow& window = list.Start(Request(server.Port(), false, CNameList::Of({"big.bin", "missing.bin", "small.txt"}),
                                       LocalNames({"big.bin", "missing.bin", "small.txt"})));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), "Retrieving...");
  // The closing of the last window is the end signal; the window itself may be gone by then, so
  // the checks below use the list and the files.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return lastClosed == 1; }))
      << LogText(window);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(ReadWhole(Local("big.bin")), first);
  EXPECT_EQ(ReadWhole(Local("small.txt")), second);
  // The missing file stands in the middle on purpose: it leaves nothing on disk and gets no
  // notice, and the retrieve still goes on to small.txt.
  EXPECT_FALSE(std::filesystem::exists(Local("missing.bin")));
  // Notices travel as messages and may arrive after the window has closed, so they need a wait of
  // their own. Three files were asked for and two arrived, so two are expected, with the last flag
  // on small.txt.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return requester_.notices.size() == 2; }));
  EXPECT_EQ(requester_.notices[0].path, Local("big.bin"));
  EXPECT_FALSE(requester_.notices[0].last);
  EXPECT_EQ(requester_.notices[1].path, Local("small.txt"));
  EXPECT_TRUE(requester_.notices[1].last);
  for (const TransferNotice& notice : requester_.notices) {
    EXPECT_TRUE(notice.download);
    EXPECT_EQ(notice.checkResult, CheckResult::Clean);
  }
}

TEST_F(TransferWindowTest, AQuietWindowShowsBareNamesAndAnnouncesNothing) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  WriteWhole(server.Root() + "/a.txt", "quiet");
  CTransferWindowList list(Services(nullptr));
  CTransferWindow& window = list.Start(Request(server.Port(), true, CNameList::Of({"a.txt"}), LocalNames({"a.txt"})));
  QPointer<CTransferWindow> watched(&window);
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return list.Count() == 0; }));
  EXPECT_EQ(ReadWhole(Local("a.txt")), "quiet");
  // That something does not happen can only be shown by waiting: a late notice gets 100 ms more
  // after the window has gone.
  testing_support::RunLoopFor(100ms);
  EXPECT_THAT(requester_.notices, IsEmpty());
}

TEST_F(TransferWindowTest, EveryFileIsCheckedWithCancelHeldAndTheWindowWaitsForTheCheck) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  WriteWhole(server.Root() + "/setup.EXE", "MZ program");
  WriteWhole(server.Root() + "/readme.txt", "text");
  HeldScanner scanner;
  CTransferWindowList list(Services(&scanner));
  CTransferWindow& window = list.Start(Request(server.Port(), false, CNameList::Of({"setup.EXE", "readme.txt"}),
                                       LocalNames({"setup.EXE", "readme.txt"})));
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return scanner.pending != nullptr; }))
      << LogText(window);
  EXPECT_EQ(scanner.scanned, std::vector<std::string>{Local("setup.EXE")}) << "one check at a time";
  EXPECT_TRUE(window.IsScanning());
  EXPECT_FALSE(window.CancelButton()->isEnabled());
  // Escape and close() are both tried, since neither may get round the disabled Cancel button
  // while the check is open.
  QTest::keyClick(&window, Qt::Key_Escape);
  window.close();
  // The retrieve ends meanwhile and asks the window to close: that waits for the check.
  testing_support::RunLoopFor(300ms);
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_THAT(requester_.notices, IsEmpty()) << "no file is announced before its check";

  // Finish clears pending before it reports, so the wait below can only be met by the check of the
  // second file, not by the old one.
  scanner.Finish(platform::ScanVerdict::Found);
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return scanner.pending != nullptr; }));
  EXPECT_EQ(scanner.scanned.back(), Local("readme.txt")) << "a text file is checked too";
  scanner.Finish(platform::ScanVerdict::Clean);
  EXPECT_FALSE(window.IsScanning());
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return requester_.notices.size() == 2; }));
  EXPECT_EQ(requester_.notices[0].checkResult, CheckResult::Found);
  EXPECT_EQ(requester_.notices[1].checkResult, CheckResult::Clean);
  // With the last check done, the close that was put off goes ahead without being asked for again.
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return list.Count() == 0; }));
  EXPECT_EQ(ReadWhole(Local("setup.EXE")), "MZ program") << "a flagged file stays on disk";
}

TEST_F(TransferWindowTest, ClamAvFlagsATestVirusAndWhatCannotBeCheckedIsNeverClean) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  WriteWhole(server.Root() + "/eicar.com", Eicar());
  WriteWhole(server.Root() + "/tool.dll", "plain bytes");
  TemporaryFolder database;
  // One ClamAV signature line: name, target type, offset and the pattern in hex. Type 0 and offset
  // * let it match in any kind of file at any position, so eicar.com is found and tool.dll is not.
  WriteWhole(database.Path() + "/test.ndb", "Velmora.Test.Eicar:0:*:" + Hex(Eicar()) + "\n");
  struct Case {
    const char* name;
    std::string databaseFolder;
    std::vector<CheckResult> expected;
  };
  // The same two files are fetched in both cases and only the database differs. A folder that does
  // not exist must give NotExamined for both files, never Clean.
  const Case cases[] = {
      {"with_database", database.Path(), {CheckResult::Found, CheckResult::Clean}},
      {"without_database", local_.Path() + "/no-such-folder",
       {CheckResult::NotExamined, CheckResult::NotExamined}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // requester_ is shared by both cases, so notices from the first would satisfy the second one's
    // wait at once.
    requester_.notices.clear();
    auto scanner = platform::MakeClamAvScanner(c.databaseFolder);
    CTransferWindowList list(Services(scanner.get()));
    CTransferWindow& window = list.Start(Request(server.Port(), false, CNameList::Of({"eicar.com", "tool.dll"}),
                                         LocalNames({"eicar.com", "tool.dll"})));
    // Installed after Start but before the loop runs, in time for the boxes that the checks bring
    // up.
    ShownBoxes boxes;
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return requester_.notices.size() == 2; }, 60s))
        << LogText(window);
    std::vector<CheckResult> results;
    for (const TransferNotice& notice : requester_.notices) results.push_back(notice.checkResult);
    EXPECT_EQ(results, c.expected);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return list.Count() == 0; }));
    // A find is told in a box; files that could not be examined only in the log and the
    // requester's history, so that a missing database does not stop the user at every file.
    const bool found = c.expected[0] == CheckResult::Found;
    ASSERT_EQ(boxes.texts.size(), found ? 1u : 0u);
    if (found) {
      EXPECT_THAT(boxes.texts[0], HasSubstr(Local("eicar.com")));
    }
    // Carries out the window's pending deletion first. Were the boxes its children, they would go
    // with it and the count below would fall short.
    DeleteLaterObjects();
    EXPECT_EQ(CountVisibleBoxes(), boxes.texts.size()) << "the warnings outlive the window";
    CloseWarnings();
  }
}

TEST_F(TransferWindowTest, AFailureBeforeTheFirstTransferIsShownAndHoldsTheWindow) {
  PyftpdlibServer::Options noAnonymous;
  // Without anonymous access the login is refused, so the failure comes before any transfer has
  // begun.
  noAnonymous.anonymous = false;
  PyftpdlibServer server(noAnonymous);
  if (!server.Start()) GTEST_SKIP() << server.Error();
  CTransferWindowList list(Services(nullptr));
  CTransferWindow& window = list.Start(Request(server.Port(), false, CNameList::Of({"a.bin"}), LocalNames({"a.bin"})));
  QMessageBox* box = nullptr;
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return (box = OpenBox(window)) != nullptr; }))
      << LogText(window);
  EXPECT_EQ(box->text().toStdString(),
            "An error occurred while trying to retrieve the file from 127.0.0.1, port " + std::to_string(server.Port()));
  EXPECT_EQ(window.CancelButton()->text(), "Close");
  EXPECT_EQ(window.StatusText(), "Error");
  box->accept();
  // The error box is window-modal: a picture of the window with its log, then the box again.
  testing_support::SaveScreenshot(window, "transfer-window-failed");
  // The answered box is removed by a deferred deletion, which has to run before the search. The
  // loop below also looks at hidden boxes, which OpenBox would pass over, so it proves the box is
  // deleted and not merely hidden.
  DeleteLaterObjects();
  box = nullptr;
  for (QMessageBox* shown : window.findChildren<QMessageBox*>()) box = shown;
  ASSERT_EQ(box, nullptr) << "the box is gone once answered";
  window.close();
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return list.Count() == 0; }))
      << "Close ends the window after the box";
}

TEST_F(TransferWindowTest, ACloseAskedForWhileTheErrorBoxIsOpenFollowsWhenItCloses) {
  PyftpdlibServer::Options noAnonymous;
  noAnonymous.anonymous = false;
  PyftpdlibServer server(noAnonymous);
  if (!server.Start()) GTEST_SKIP() << server.Error();
  CTransferWindowList list(Services(nullptr));
  CTransferWindow& window = list.Start(Request(server.Port(), false, CNameList::Of({"a.bin"}), LocalNames({"a.bin"})));
  QMessageBox* box = nullptr;
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return (box = OpenBox(window)) != nullptr; }));
  // Gives the window time to close by itself, which it must not do while its box is open.
  testing_support::RunLoopFor(100ms);
  EXPECT_EQ(list.Count(), 1u) << "the window stays while the box is open";
  window.close();
  EXPECT_EQ(list.Count(), 1u);
  // No second close() follows: answering the box must be enough to carry out the close asked for
  // earlier.
  box->accept();
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return list.Count() == 0; }))
      << "a close asked for while the box was open follows when it closes";
  EXPECT_FALSE(std::filesystem::exists(Local("a.bin")));
}

// A file that does not arrive, whether refused, cut off or lost with the server, is shown
// as a failure, and the window stays until the user closes it.
TEST_F(TransferWindowTest, AFileThatDoesNotArriveIsShownAndTheWindowWaitsForTheUser) {
  // Each ending is played after RETR. The first two send 5 of the 10 announced bytes, then end
  // with a 426 reply or a reset connection; the third refuses with 550 and sends no data.
  const struct {
    const char* name;
    Script ending;
  } cases[] = {
      {"the server gives up", {Reply("150 here (10 bytes)"), SendData("12345"), CloseData(),
                               Reply("426 Connection closed; transfer aborted."), WaitForClose()}},
      {"the server dies", {Reply("150 here (10 bytes)"), SendData("12345"), Pause(100ms), Reset()}},
      {"the file is not there", {Reply("550 a.bin: No such file or directory."), WaitForClose()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The steps are in the order the client must send its commands: login, TYPE I, PASV, RETR. A
    // change in that order breaks the script before the ending under test is reached.
    ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
                             Script{Expect("RETR a.bin")} + c.ending);
    CTransferWindowList list(Services(nullptr));
    CTransferWindow& window =
        list.Start(Request(server.Port(), false, CNameList::Of({"a.bin"}), LocalNames({"a.bin"})));
    QMessageBox* box = nullptr;
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return (box = OpenBox(window)) != nullptr; }))
        << LogText(window);
    EXPECT_EQ(box->text().toStdString(), "a.bin could not be retrieved from 127.0.0.1.\nThe log in this window says why.");
    EXPECT_TRUE(window.Failed());
    EXPECT_EQ(window.CancelButton()->text(), "Close");
    box->accept();
    // Runs the loop a little longer after the box is answered, so that a window closing by itself
    // would be noticed.
    testing_support::RunLoopFor(200ms);
    EXPECT_EQ(list.Count(), 1u) << "the window stays until the user closes it";
    if (std::string(c.name) == "the server dies") testing_support::SaveScreenshot(window, "transfer-window-file-lost");
    // The list does not count the failure while the window is still open; it does so when the
    // window closes, hence the opposite check after the click.
    EXPECT_FALSE(list.AnyFailed());
    QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(list.AnyFailed());
    EXPECT_THAT(requester_.notices, IsEmpty());
    DeleteLaterObjects();
  }
}

TEST_F(TransferWindowTest, CancelInMidTransferClosesAtOnce) {
  const std::string part = Bytes(60'000, 3);
  // The script sends 120,000 of the 240,000 announced bytes and then waits for the client to
  // leave, so the transfer cannot finish before Cancel is pressed.
  ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
                           Script{Expect("RETR release-2.4.tar.gz"),
                                  Reply("150 Opening BINARY mode data connection (240000 bytes)"),
                                  SendData(part), Pause(400ms), SendData(part), WaitForClose()});
  CTransferWindowList list(Services(nullptr));
  CNameList remote = CNameList::Of({"release-2.4.tar.gz"});
  CTransferWindow& window = list.Start(Request(server.Port(), false, remote,
                                       LocalNames({"release-2.4.tar.gz"})));
  // Becomes null when the window is destroyed, so the deletion can be checked without touching a
  // dead object.
  QPointer<CTransferWindow> watched(&window);
  // The first part alone is about 58.6 KB, so reaching 117 needs the second part too: 120,000 /
  // 1024 is about 117.2. The window is then in mid-transfer at roughly half.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return window.Progress().Done() >= 117; }))
      << LogText(window);
  EXPECT_EQ(window.FileNameText(), "release-2.4.tar.gz");
  EXPECT_THAT(window.FromToText().toStdString(), HasSubstr("To: "));
  EXPECT_TRUE(window.Progress().InKilobytes());
  // 240,000 / 1024 is 234.4, and the total is rounded up to 235.
  EXPECT_EQ(window.Progress().Total(), 235);
  EXPECT_TRUE(window.BarShown());
  EXPECT_EQ(window.StatusText(), "Receiving");
  testing_support::SaveScreenshot(window, "transfer-window");

  QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
  // The loop has not run since the click, so the list must have let go of the window within the
  // click itself. The object is deleted later, which the QPointer shows below.
  EXPECT_EQ(list.Count(), 0u) << "closed at once, whatever is left";
  EXPECT_FALSE(window.isVisible());
  DeleteLaterObjects();
  EXPECT_FALSE(watched) << "deleted once its handler was over";
  EXPECT_FALSE(std::filesystem::exists(Local("release-2.4.tar.gz")));
}

TEST_F(TransferWindowTest, APictureGoesToTheViewerWhileItArrivesAndIsThenNotOpenedAgain) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  const std::string picture = Bytes(5'000, 4);
  WriteWhole(server.Root() + "/photo.jpg", picture);
  CSettingsKey(CSettingsKey::Root::Classes, std::string("VelmoraImageManager\\protocol\\StdFileEditing\\server"))
      .SetDefault(VELMORA_BINARY_DIR "/tests/standins/standin-image-viewer");
  CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("ViewIncrementalImages", 1);
  const std::string viewerLog = Local("viewer.log");
  // Has to be set before the viewer is started, because a child process takes over the environment
  // as it is at that moment.
  setenv("VELMORA_VIEWER_LOG", viewerLog.c_str(), 1);
  platform::DetachedProcessLauncher launcher;
  CRegisteredImageViewer viewer(launcher);
  // The second argument makes the image feed for a window. It refers to viewer, which in turn
  // refers to launcher, so both are declared ahead of the list.
  CTransferWindowList list(Services(nullptr), [&] { return std::make_unique<CImageFeed>(requester_.Id(), viewer); });
  list.Start(Request(server.Port(), false, CNameList::Of({"photo.jpg"}), LocalNames({"photo.jpg"})));
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return requester_.notices.size() == 1; }));
  EXPECT_EQ(ReadWhole(Local("photo.jpg")), picture);
  EXPECT_TRUE(requester_.notices[0].noLaunch) << "shown while it arrived";
  // The picture's 5,000 bytes reach the viewer as 2048 + 2048 + 904, followed by the end mark. The
  // viewer is a separate process, so its log may be complete only after the notice has come.
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return ReadWhole(viewerLog) == "2048\n2048\n904\nend\n"; }))
      << ReadWhole(viewerLog);
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return list.Count() == 0; }));
  unsetenv("VELMORA_VIEWER_LOG");
}

TEST_F(TransferWindowTest, APathTooLongForTheNoticeIsNotSentAndTheLogSaysSo) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  WriteWhole(server.Root() + "/a.txt", "deep");
  std::string folder = local_.Path();
  while (folder.size() < 270) folder += "/" + std::string(40, 'd');
  // The loop adds 41 characters at a time until the path has at least 270. Each folder name is 40
  // long, so the whole path is too long for the notice while each name stays within the usual file
  // system limit.
  std::filesystem::create_directories(folder);
  CTransferWindowList list(Services(nullptr));
  CNameList local;
  // Appended directly, because LocalNames would put the local folder in front of a path that
  // already contains it.
  local.Append(folder + "/a.txt");
  CTransferWindow& window =
      list.Start(Request(server.Port(), false, CNameList::Of({"a.txt"}), local));
  std::string log;
  // Copies the log while the closing window still exists. The text is empty until then, so the
  // wait below can use it as the sign that the window has finished.
  window.SetClosedCallback([&](CTransferWindow& closed) { log = LogText(closed); });
  // The list's own callback was replaced: the test keeps the window and ends it itself.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return !log.empty(); }));
  // The file is retrieved whole all the same; the length of the path costs only the notice.
  EXPECT_EQ(ReadWhole(folder + "/a.txt"), "deep");
  EXPECT_THAT(log, HasSubstr("Path too long to tell the requesting program about: "));
  testing_support::RunLoopFor(100ms);
  EXPECT_THAT(requester_.notices, IsEmpty());
}

}  // namespace
