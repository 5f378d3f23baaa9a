/*
 * Runs the engine's folder, delete, SITE and quit requests against a server that follows a fixed
 * script on loopback, and checks both ends of the exchange. The script names the lines the server
 * waits for and the replies it gives, so an extra, missing or reordered command upsets it. The
 * usual path is to connect, issue requests, run the message loop until they are over, and finish
 * with a QUIT that matches the script's last steps. Recording doubles then show what the engine
 * told its owner and its log. Tests with a table of cases build a new engine and server per case,
 * so nothing carries over.
 */
#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/integration/engine/EngineSession.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace test_servers;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Logs in anonymously, then follows `rest`.
std::vector<ScriptStep> AfterLogin(std::vector<ScriptStep> rest) {
  // The 230 comes straight after USER, so these scripts expect no PASS line.
  std::vector<ScriptStep> script = {Reply("220 ready"), Expect("USER anonymous"), Reply("230 in")};
  script.insert(script.end(), rest.begin(), rest.end());
  return script;
}

// The steps that Finish relies on: a script without them has no place for the QUIT it sends.
std::vector<ScriptStep> Goodbye() { return {Expect("QUIT"), Reply("221 Goodbye."), Close()}; }

// Joins two scripts into one. `a` is taken by value, so neither operand is changed.
std::vector<ScriptStep> operator+(std::vector<ScriptStep> a, const std::vector<ScriptStep>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FolderCommands : public EngineSession {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
  // its next statement.
  void Connect(ScriptedFtpServer& server) {
    PointAt(server.Port());
    ASSERT_EQ(engine.OpenSite(false, false, kNoCookie), 1);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(engine.IsConnected());
  }
  // Call it last. The failures are read only after the server has played its whole script and the
  // engine is idle, since a mismatch may come as late as the QUIT.
  void Finish(ScriptedFtpServer& server) {
    engine.Disconnect(false);
    ASSERT_TRUE(RunUntil([&] { return server.Finished() && engine.Current() == nullptr; }));
    EXPECT_THAT(server.Failures(), IsEmpty());
  }
  // Waits until the request is over and gives the result of its last command.
  CommandState ResultOfLastRequest() {
    EXPECT_TRUE(RunUntilIdle());
    // With no command at all the answer is Queued, which matches neither of the results the tests
    // expect, so the comparison fails without a null pointer being followed.
    return engine.Head() != nullptr ? engine.Head()->State() : CommandState::Queued;
  }
};

// The script holds a single CWD, so a second one would arrive where QUIT is expected. The single
// recorded change shows that the skipped request is not reported to the owner either.
TEST_F(FolderCommands, ChangeFolderReportsWhatPwdSaysAndSkipsTheCurrentFolder) {
  ScriptedFtpServer server(AfterLogin({Expect("CWD /pub"), Reply("250 ok"), Expect("PWD"),
                                       Reply("257 \"/pub\" is the current directory")}) +
                           Goodbye());
  Connect(server);
  engine.ChangeFolder("/pub");
  ASSERT_TRUE(RunUntilIdle());
  engine.ChangeFolder("/pub");  // already there: nothing goes to the server
  ASSERT_TRUE(RunUntilIdle());
  Finish(server);
  EXPECT_THAT(owner.folderChanges, ElementsAre(std::pair{std::string("/pub"), false}));
}

// The 550 does not end the request: PWD still follows. The owner hears twice, once that /nope is
// no folder and once that the session is in "/".
TEST_F(FolderCommands, ARefusedCwdStillLetsPwdReadTheRealFolder) {
  ScriptedFtpServer server(AfterLogin({Expect("CWD /nope"), Reply("550 No such directory."), Expect("PWD"),
                                       Reply("257 \"/\"")}) +
                           Goodbye());
  Connect(server);
  engine.ChangeFolder("/nope");
  ASSERT_TRUE(RunUntilIdle());
  Finish(server);
  EXPECT_THAT(owner.linksNotFolders, ElementsAre("/nope"));
  EXPECT_THAT(owner.folderChanges, ElementsAre(std::pair{std::string("/"), false}));
}

// The server accepts /odd but PWD then fails, so the engine no longer knows where it is. It sends
// CWD for /pub, the last folder confirmed, and asks again. The owner therefore hears /pub twice
// and /odd not at all.
TEST_F(FolderCommands, APwdThatCannotTellGoesBackToTheFolderTheClientBelieves) {
  ScriptedFtpServer server(AfterLogin({Expect("CWD /pub"), Reply("250 ok"), Expect("PWD"), Reply("257 \"/pub\""),
                                       Expect("CWD /odd"), Reply("250 ok"), Expect("PWD"), Reply("550 lost"),
                                       Expect("CWD /pub"), Reply("250 ok"), Expect("PWD"), Reply("257 \"/pub\"")}) +
                           Goodbye());
  Connect(server);
  engine.ChangeFolder("/pub");
  ASSERT_TRUE(RunUntilIdle());
  engine.ChangeFolder("/odd");
  ASSERT_TRUE(RunUntilIdle());
  Finish(server);
  EXPECT_THAT(owner.folderChanges,
              ElementsAre(std::pair{std::string("/pub"), false}, std::pair{std::string("/pub"), false}));
  EXPECT_EQ(engine.CurrentFolder(), std::nullopt) << "QUIT forgot it";
}

// The pause holds back the answer to the first CWD so that the second request finds it unanswered.
// The engine still takes that 250 before sending the second CWD, but skips the PWD for /first, so
// only /second is reported.
TEST_F(FolderCommands, ANewerChangeOfFolderReplacesOneWhoseCwdIsOnTheWire) {
  ScriptedFtpServer server(AfterLogin({Expect("CWD /first"), Pause(std::chrono::milliseconds(100)),
                                       Reply("250 ok"), Expect("CWD /second"), Reply("250 ok"), Expect("PWD"),
                                       Reply("257 \"/second\"")}) +
                           Goodbye());
  Connect(server);
  engine.ChangeFolder("/first");
  // Without this wait the second request could come before the first CWD was sent, which is a
  // different case. The emptiness test has to stand before back().
  ASSERT_TRUE(RunUntil([&] { return !server.ReceivedLines().empty() && server.ReceivedLines().back() == "CWD /first"; }));
  engine.ChangeFolder("/second");
  ASSERT_TRUE(RunUntilIdle());
  Finish(server);
  EXPECT_THAT(owner.folderChanges, ElementsAre(std::pair{std::string("/second"), false}));
}

// A 550 skips to the next name, while another error code ends the list. The result is that of the
// last name tried: a refused `b` followed by a deleted `c` succeeds, a refused `c` fails. After
// the 450 for `a`, the script goes straight to QUIT, so `b` and `c` must not be sent.
TEST_F(FolderCommands, NameListsGoOnPastRefusedNamesAndEndWithTheLastResult) {
  struct Case {
    const char* name;
    std::vector<ScriptStep> exchange;
    bool failed;
  };
  const Case cases[] = {
      {"01-middle-refused",
       {Expect("DELE a"), Reply("250 gone"), Expect("DELE b"), Reply("550 no"), Expect("DELE c"), Reply("250 gone")},
       false},
      {"02-last-refused",
       {Expect("DELE a"), Reply("250 gone"), Expect("DELE b"), Reply("250 gone"), Expect("DELE c"), Reply("550 no")},
       true},
      {"03-other-code-stops",
       {Expect("DELE a"), Reply("450 busy")},
       true},
      {"04-multi-line-reply-is-one-answer",
       {Expect("DELE a"), Reply("250-deleting"), Reply("250 gone"), Expect("DELE b"), Reply("250 gone"),
        Expect("DELE c"), Reply("250 gone")},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These locals hide the fixture's engine and owner, so Head() below can only be a command of
    // this case.
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    engine.SetOwner(&owner);
    ScriptedFtpServer server(AfterLogin(c.exchange) + Goodbye());
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    engine.OpenSite(false, false, kNoCookie);
    // Queued while the login is still to come; the one wait below covers both requests.
    engine.Delete(CNameList::Of({"a", "b", "c"}), std::nullopt, false, kNoCookie);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return engine.Current() == nullptr; }));
    EXPECT_EQ(engine.Head()->State(), c.failed ? CommandState::Failed : CommandState::Succeeded);
    engine.Disconnect(false);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty());
  }
}

// All requests run in one session, so the CWD to /pub from the first still holds for the later
// ones, which name no folder and must send no CWD of their own.
TEST_F(FolderCommands, MakeAndRemoveFolders) {
  ScriptedFtpServer server(AfterLogin({Expect("CWD /pub"), Reply("250 ok"), Expect("MKD new"),
                                       Reply("257 \"/pub/new\" created"), Expect("MKD other"),
                                       Reply("257 \"/pub/other\" created"), Expect("RMD new"), Reply("250 removed"),
                                       Expect("MKD taken"), Reply("550 exists")}) +
                           Goodbye());
  Connect(server);
  // Only the last part of the local Windows path goes to the server: C:\local\new becomes MKD new.
  engine.MakeFolders(CNameList::Of({"C:\\local\\new", "other"}), "/pub", false, kNoCookie);
  EXPECT_EQ(ResultOfLastRequest(), CommandState::Succeeded);
  engine.RemoveFolders(CNameList::Of({"new"}), std::nullopt, false, kNoCookie);
  EXPECT_EQ(ResultOfLastRequest(), CommandState::Succeeded);
  engine.MakeFolder("taken", false, kNoCookie);
  EXPECT_EQ(ResultOfLastRequest(), CommandState::Failed);
  Finish(server);
}

// Some servers take each packet for one command: a line cut into several packets would
// reach them as several commands.
TEST_F(FolderCommands, EachCommandLineLeavesInOnePacket) {
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER alice"), Reply("331 password"), Expect("PASS secret"),
                            Reply("230 in"), Pause(std::chrono::milliseconds(20)), Expect("CWD /pub"), Reply("250 ok"),
                            Expect("PWD"), Reply("257 \"/pub\""), Expect("MKD new"), Reply("257 \"/pub/new\""),
                            Expect("SITE CHMOD 644 a"), Reply("200 done"), Expect("QUIT"), Reply("221 Goodbye."),
                            Close()});
  // A named login adds a PASS line to those being counted.
  owner.site.anonymous = false;
  owner.site.userName = "alice";
  owner.site.password = "secret";
  Connect(server);
  engine.ChangeFolder("/pub");
  EXPECT_EQ(ResultOfLastRequest(), CommandState::Succeeded);
  engine.MakeFolder("new", false, kNoCookie);
  EXPECT_EQ(ResultOfLastRequest(), CommandState::Succeeded);
  engine.SiteCommand("CHMOD 644 a", false, kNoCookie);
  EXPECT_EQ(ResultOfLastRequest(), CommandState::Succeeded);
  Finish(server);
  // USER, PASS, CWD, PWD, MKD, SITE and QUIT. The packet count must be equal: a line sent in two
  // pieces would make it 8.
  EXPECT_EQ(server.ReceivedLines().size(), 7u);
  EXPECT_EQ(server.ControlDataPackets(), server.ReceivedLines().size());
}

TEST_F(FolderCommands, SiteCommands) {
  ScriptedFtpServer server(AfterLogin({Expect("SITE CHMOD 644 a"), Reply("200 done"), Expect("SITE HELP"),
                                       Reply("214-commands:"), Reply(" CHMOD UMASK"), Reply("214 end"),
                                       Expect("SITE BOGUS"), Reply("500 unknown SITE command")}) +
                           Goodbye());
  Connect(server);
  engine.SiteCommand("CHMOD 644 a", false, 1);
  engine.SiteCommand("HELP", false, 2);
  engine.SiteCommand("BOGUS", false, 3);
  ASSERT_TRUE(RunUntil([&] { return owner.commandsDone.size() == 3; }));
  Finish(server);
  EXPECT_THAT(owner.commandsDone, ElementsAre(std::pair{false, 1}, std::pair{false, 2}, std::pair{true, 3}));
  // The inner line is logged with its leading space, so the reply's text is kept as sent.
  EXPECT_THAT(log.LinesIn(LogCategory::Message), ::testing::Contains(" CHMOD UMASK"));
}

// One Send carries all three lines so that they can reach the engine in a single read. The second
// command is already queued, so a stray 500 left over would be the first thing it met and cookie 2
// would be reported as failed.
TEST_F(FolderCommands, LinesAfterTheFinalOneInTheSameReadAreDropped) {
  ScriptedFtpServer server(AfterLogin({Expect("SITE HELP"), Send("214 help\r\n500 stray one\r\n500 stray two\r\n"),
                                       Expect("SITE IDLE"), Reply("200 idle")}) +
                           Goodbye());
  Connect(server);
  engine.SiteCommand("HELP", false, 1);
  engine.SiteCommand("IDLE", false, 2);
  ASSERT_TRUE(RunUntil([&] { return owner.commandsDone.size() == 2; }));
  Finish(server);
  EXPECT_THAT(owner.commandsDone, ElementsAre(std::pair{false, 1}, std::pair{false, 2}))
      << "the stray 500s were not taken for the second command's answer";
  EXPECT_EQ(log.Text().find("stray"), std::string::npos);
}

// The `true` marks a command that may get several replies. Both 200 lines are collected and
// nothing is reported until HELP is requested; that ends WHO as a success, and so cookie 1 comes
// before cookie 2.
TEST_F(FolderCommands, AMultiReplySiteCommandCollectsUntilTheNextRequest) {
  ScriptedFtpServer server(AfterLogin({Expect("SITE WHO"), Reply("200 alice"), Reply("200 bob"),
                                       Expect("SITE HELP"), Reply("214 help")}) +
                           Goodbye());
  Connect(server);
  engine.SiteCommand("WHO", true, 1);
  // The log is watched because the command stays open after its replies; waiting for an idle
  // engine would not end here.
  ASSERT_TRUE(RunUntil([&] { return log.Text().find("bob") != std::string::npos; }));
  EXPECT_TRUE(owner.commandsDone.empty()) << "more lines may still come";
  engine.SiteCommand("HELP", false, 2);
  ASSERT_TRUE(RunUntil([&] { return owner.commandsDone.size() == 2; }));
  Finish(server);
  EXPECT_THAT(owner.commandsDone, ElementsAre(std::pair{false, 1}, std::pair{false, 2}));
}

// The counterpart of the test above: a request is already waiting when "200 alice" arrives, so
// that first reply ends the command. The pause makes sure that the folder change is queued before
// the reply.
TEST_F(FolderCommands, AMultiReplySiteCommandWithARequestAlreadyWaitingEndsAtItsReply) {
  ScriptedFtpServer server(AfterLogin({Expect("SITE WHO"), Pause(std::chrono::milliseconds(50)), Reply("200 alice"),
                                       Expect("CWD /pub"), Reply("250 ok"), Expect("PWD"), Reply("257 \"/pub\"")}) +
                           Goodbye());
  Connect(server);
  engine.SiteCommand("WHO", true, 1);
  engine.ChangeFolder("/pub");  // queued before the server answered
  ASSERT_TRUE(RunUntil([&] { return !owner.folderChanges.empty(); })) << "the waiting request ran";
  Finish(server);
  EXPECT_THAT(owner.commandsDone, ElementsAre(std::pair{false, 1}));
}

// The script holds nothing between login and QUIT, so any part of a refused argument that was sent
// would upset it.
TEST_F(FolderCommands, ArgumentsWithLineBreaksOrNulAreRefusedBeforeAnythingIsSent) {
  ScriptedFtpServer server(AfterLogin(Goodbye()));
  Connect(server);
  // The length is given because the string would otherwise end at the NUL and become a harmless
  // "pub". The 8 counts three letters, the NUL and four letters.
  const std::string smuggled[] = {"pub\r\nDELE precious", "pub\nDELE precious", std::string("pub\0DELE", 8)};
  for (const std::string& folder : smuggled) engine.ChangeFolder(folder);
  engine.Delete(CNameList::Of({"a\r\nRMD b"}), std::nullopt, false, kNoCookie);
  EXPECT_EQ(ResultOfLastRequest(), CommandState::Failed);
  engine.SiteCommand("CHMOD 777 x\r\nDELE y", false, 5);
  EXPECT_EQ(ResultOfLastRequest(), CommandState::Failed);
  Finish(server);  // the server's next line must be QUIT
  EXPECT_THAT(owner.commandsDone, ElementsAre(std::pair{true, 5}));
  // One error line per refused request: three folders, one delete and one SITE command. Only the
  // SITE command carried a cookie, hence the single report above.
  EXPECT_EQ(log.LinesIn(LogCategory::Error).size(), 5u);
  EXPECT_EQ(log.Text().find("DELE precious"), std::string::npos);
}

// Whatever way the session ends, the owner must hear of one connection and one disconnection. The
// result depends on the goodbye: a close without a 221 fails, and so does a 500. In the last case
// the server waits for the close, so the engine has to drop the connection itself.
TEST_F(FolderCommands, QuitDisconnectsExactlyOnce) {
  struct Case {
    const char* name;
    std::vector<ScriptStep> ending;
    CommandState result;
  };
  const Case cases[] = {
      {"01-goodbye-then-close", {Expect("QUIT"), Reply("221 Goodbye."), Close()}, CommandState::Succeeded},
      {"02-goodbye-and-close-at-once", {Expect("QUIT"), Send("221 Goodbye.\r\n"), Close()}, CommandState::Succeeded},
      {"03-goodbye-then-late-close",
       {Expect("QUIT"), Reply("221 Goodbye."), Pause(std::chrono::milliseconds(100)), Close()},
       CommandState::Succeeded},
      {"04-close-without-goodbye", {Expect("QUIT"), Close()}, CommandState::Failed},
      {"05-refused", {Expect("QUIT"), Reply("500 not now"), WaitForClose()}, CommandState::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    test_doubles::RecordingLogSink log;
    engine.SetOwner(&owner);
    engine.SetLogSink(&log);
    ScriptedFtpServer server(AfterLogin(c.ending));
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    engine.OpenSite(false, false, kNoCookie);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return engine.IsConnected(); }));
    engine.Disconnect(true);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished() && engine.Current() == nullptr; }));
    // A second report could come after the script is over; this extra time lets it arrive and be
    // caught by the exact list below.
    testing_support::RunLoopFor(std::chrono::milliseconds(50));
    EXPECT_THAT(server.Failures(), IsEmpty());
    EXPECT_THAT(owner.connectionChanges,
                ElementsAre(std::pair{1, std::string("127.0.0.1")}, std::pair{0, std::string()}));
    // A close that follows QUIT is not a lost connection, even when the goodbye is missing.
    EXPECT_TRUE(owner.connectionsLost.empty());
    EXPECT_FALSE(engine.IsConnected());
    EXPECT_EQ(engine.ControlConnection(), nullptr);
    ASSERT_NE(engine.Head(), nullptr);
    EXPECT_EQ(engine.Head()->State(), c.result);
  }
}

// No server is set up: the request must return without queueing a command or telling the owner
// anything.
TEST_F(FolderCommands, DisconnectWhenNotConnectedQueuesNothing) {
  EXPECT_EQ(engine.Disconnect(true), 1);
  EXPECT_EQ(engine.Current(), nullptr);
  EXPECT_TRUE(owner.connectionChanges.empty());
}

// The 421 comes while no command is running, so no request can take it as an answer. Finish is not
// used, because the server has closed and the script has no QUIT.
TEST_F(FolderCommands, ALineBetweenCommandsIsLoggedAndTheLossReported) {
  ScriptedFtpServer server(AfterLogin({Pause(std::chrono::milliseconds(50)), Reply("421 Timeout."), Close()}));
  // Makes the owner reset the engine when it hears of the loss; the last expectations below depend
  // on it.
  owner.ResetEngineOnLoss(&engine);
  Connect(server);
  ASSERT_TRUE(RunUntil([&] { return !owner.connectionsLost.empty(); }));
  testing_support::RunLoopFor(std::chrono::milliseconds(50));
  EXPECT_THAT(owner.connectionsLost, ElementsAre(""));
  EXPECT_THAT(log.LinesIn(LogCategory::Code), ::testing::Contains("421 Timeout."));
  EXPECT_FALSE(engine.IsConnected());
  EXPECT_EQ(engine.ControlConnection(), nullptr) << "the owner's reset dropped the connection";
}

// The reset may hit a quiet session, a command awaiting its reply or an unfinished login. Each
// must give one report and leave the engine with nothing to run.
TEST_F(FolderCommands, AResetControlConnectionIsReportedAsLostOnce) {
  struct Case {
    const char* name;
    std::vector<ScriptStep> script;
  };
  const Case cases[] = {
      {"01-while-idle", AfterLogin({Pause(std::chrono::milliseconds(50)), Reset()})},
      {"02-while-a-command-waits", AfterLogin({Expect("CWD /pub"), Reset()})},
      {"03-during-the-login", {Reply("220 ready"), Expect("USER anonymous"), Reset()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    engine.SetOwner(&owner);
    owner.ResetEngineOnLoss(&engine);
    ScriptedFtpServer server(c.script);
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    engine.OpenSite(false, false, kNoCookie);
    // Queued before the login is over. It supplies the CWD the second case expects, and in the
    // third it is still waiting when the connection breaks, so the reset has to clear it too.
    engine.ChangeFolder("/pub");
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return !owner.connectionsLost.empty(); }));
    // Time for a second report to show itself; stopping at the first would hide it from the count.
    testing_support::RunLoopFor(std::chrono::milliseconds(50));
    EXPECT_EQ(owner.connectionsLost.size(), 1u);
    EXPECT_FALSE(engine.IsConnected());
    EXPECT_EQ(engine.Current(), nullptr) << "the owner's reset ended the waiting command";
  }
}

}  // namespace
