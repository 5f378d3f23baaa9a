// The site's transfer dialog against a server that holds a transfer, which real servers
// never do on cue: the first Cancel aborts the file, the second asks and ends the session.

#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/integration/sitecommands/SiteRig.h"

#include "ftp/app/itemcommands/ItemTexts.h"

#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace site_rig;
using namespace test_servers;
using testing_support::RunLoopUntil;
using Script = std::vector<ScriptStep>;

Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr const char* kListing = "-rw-r--r--   1 ftp ftp   400000 Jan 01 12:00 big.bin\r\n";

// Login, the top folder and its listing.
Script Browse() {
  return {Reply("220 ready"),
          Expect("USER anonymous"),
          Reply("331 send your address"),
          ExpectPrefix("PASS "),
          Reply("230 in"),
          Expect("PWD"),
          Reply("257 \"/\" is the current folder"),
          Expect("PASV"),
          OpenPassive(),
          Reply("227 Entering Passive Mode ({pasv})."),
          ExpectPrefix("LIST"),
          AcceptData(),
          Reply("150 listing"),
          SendData(kListing),
          CloseData(),
          Reply("226 done")};
}

// The start of a retrieve that then stalls: part of the file, and nothing more.
Script StalledRetrieve() {
  return {ExpectPrefix("TYPE"),
          Reply("200 ok"),
          Expect("PASV"),
          OpenPassive(),
          Reply("227 Entering Passive Mode ({pasv})."),
          Expect("RETR big.bin"),
          AcceptData(),
          Reply("150 sending big.bin (400000 bytes)"),
          SendData(std::string(120000, 'x'))};
}

struct ScriptedSite {
  explicit ScriptedSite(Script script) : server(std::move(script)) {}
  bool Open() {
    if (server.Port() == 0) return false;
    rig.doc.doc.SetMainWindowVisible(true);
    SiteSettings site = rig.doc.doc.Site();
    site.hostName = "127.0.0.1";
    site.port = server.Port();
    site.hostType = HostType::Unix;
    site.passiveMode = true;
    site.downloadFolder = rig.downloads;
    if (!rig.doc.doc.DefineSite(site)) return false;
    return RunLoopUntil([&] { return rig.Idle() && rig.Shows("big.bin"); });
  }
  // Retrieves big.bin and waits until the dialog has shown part of it.
  bool StartStalledRetrieve() {
    rig.Select({"big.bin"});
    if (!rig.commands.Retrieve(false)) return false;
    return RunLoopUntil([&] { return rig.dialog.isVisible() && rig.dialog.Progress().Done() > 0; });
  }

  ScriptedFtpServer server;
  SiteRig rig;
};

TEST(SiteTransferDialogAgainstAStalledServer, TheSecondCancelAsksAndEndsTheSession) {
  ScriptedSite site(Browse() + StalledRetrieve() + Script{WaitForClose()});
  ASSERT_TRUE(site.Open()) << site.rig.log.Text();
  ASSERT_TRUE(site.StartStalledRetrieve()) << site.rig.log.Text();
  EXPECT_EQ(site.rig.dialog.Progress().Total(), 391) << "400000 bytes are counted in KB";
  ASSERT_TRUE(RunLoopUntil([&] { return site.rig.dialog.Progress().Done() == 118; }));
  EXPECT_EQ(site.rig.dialog.Progress().Percent(), 30);
  // The progress pane of the status bar shows the same percent.
  const StatusLine& shown = site.rig.doc.listener.statuses.back();
  EXPECT_EQ(shown.position, 30);
  EXPECT_EQ(shown.range, 100);
  EXPECT_EQ(site.rig.dialog.windowTitle().toStdString(), ItemText(kReceivingTitle));

  site.rig.dialog.CancelButton()->click();
  EXPECT_EQ(site.rig.dialog.windowTitle().toStdString(), ItemText(kAbortingTransfer));
  EXPECT_TRUE(site.rig.dialog.AbortRequested());
  EXPECT_EQ(site.rig.prompter.cancelQuestions, 0);

  // The server sends nothing more, so the abort never gets its turn: the second press asks.
  site.rig.prompter.cancelSession = true;
  site.rig.dialog.CancelButton()->click();
  EXPECT_EQ(site.rig.prompter.cancelQuestions, 1);
  EXPECT_TRUE(RunLoopUntil([&] { return site.server.Finished(); })) << "the connection was closed";
  EXPECT_THAT(site.server.Failures(), ::testing::IsEmpty()) << site.rig.log.Text();
  EXPECT_FALSE(site.rig.doc.doc.Engine().IsConnected());
  EXPECT_TRUE(site.rig.doc.doc.Site().hostName.empty()) << "the site's settings return to their defaults";
  EXPECT_TRUE(site.rig.history.entries.empty()) << "no part of a file is announced";
  EXPECT_TRUE(site.rig.dialog.isHidden());
  EXPECT_FALSE(site.rig.doc.doc.HasPendingTransfers()) << "the dropped transfer holds no context";
}

TEST(SiteTransferDialogAgainstAStalledServer, AnsweringNoLeavesTheAbortUnderWay) {
  ScriptedSite site(Browse() + StalledRetrieve() + Script{WaitForClose()});
  ASSERT_TRUE(site.Open()) << site.rig.log.Text();
  ASSERT_TRUE(site.StartStalledRetrieve()) << site.rig.log.Text();
  site.rig.dialog.CancelButton()->click();
  site.rig.prompter.cancelSession = false;
  site.rig.dialog.CancelButton()->click();
  EXPECT_EQ(site.rig.prompter.cancelQuestions, 1);
  EXPECT_TRUE(site.rig.doc.doc.Engine().IsConnected());
  EXPECT_EQ(site.rig.dialog.CancelCount(), 4);
  EXPECT_FALSE(site.rig.doc.doc.Site().hostName.empty());
  site.rig.doc.doc.ResetSession(true);
  EXPECT_TRUE(RunLoopUntil([&] { return site.server.Finished(); }));
}

// The server goes away in the middle of a retrieve: whatever the answer to the question
// about reconnecting, the transfer ends as failed, its dialog goes, and the window works on.
TEST(SiteTransferDialogAgainstAStalledServer, AConnectionLostMidTransferEndsItAsFailed) {
  for (const bool reconnect : {false, true}) {
    SCOPED_TRACE(reconnect ? "Yes" : "No");
    Script script = Browse() + StalledRetrieve() + Script{Pause(std::chrono::milliseconds(100)), Reset()};
    if (reconnect) {
      script = script + Script{AcceptNext(),     Reply("220 ready"),  Expect("USER anonymous"),
                               Reply("331 send your address"), ExpectPrefix("PASS "), Reply("230 in"),
                               Expect("PWD"),    Reply("257 \"/\" is the current folder"), WaitForClose()};
    }
    ScriptedSite site(script);
    site.rig.doc.prompter.yesNo = {reconnect};
    ASSERT_TRUE(site.Open()) << site.rig.log.Text();
    ASSERT_TRUE(site.StartStalledRetrieve()) << site.rig.log.Text();
    ASSERT_TRUE(RunLoopUntil([&] { return !site.rig.doc.prompter.questions.empty(); })) << site.rig.log.Text();
    EXPECT_TRUE(site.rig.dialog.isHidden());
    const RecordingHistory::Entry* entry = site.rig.history.Find("big.bin");
    ASSERT_NE(entry, nullptr) << "the history names the file";
    EXPECT_FALSE(entry->succeeded);
    EXPECT_FALSE(site.rig.doc.doc.HasPendingTransfers()) << "the failed transfer holds no context";
    const std::string log = site.rig.log.Text();
    EXPECT_NE(log.find("Connection closed by the server"), std::string::npos) << log;
    EXPECT_NE(log.find("The transfer of big.bin did not complete"), std::string::npos) << log;
    if (reconnect) {
      ASSERT_TRUE(RunLoopUntil([&] {
        return site.rig.doc.doc.Engine().IsConnected() && site.rig.doc.doc.Engine().Current() == nullptr;
      })) << site.rig.log.Text();
      // A new request goes to the server again.
      EXPECT_EQ(site.rig.doc.doc.Engine().ListFolder(std::nullopt, kNoCookie), 1);
    }
    site.rig.doc.doc.ResetSession(true);
    EXPECT_TRUE(RunLoopUntil([&] { return site.server.Finished(); }));
    EXPECT_THAT(site.server.Failures(), ::testing::IsEmpty()) << site.rig.log.Text();
  }
}

}  // namespace
