/*
 * Logs an FTP engine in through scripted servers on the loopback address and checks what went over
 * the wire, what the engine's owner was told and what the log shows. A typical test builds a
 * server from a list of steps, copies its port into the owner's site settings, opens the site and
 * runs the event loop until the engine has no current command. The order matters, because the port
 * is read from the server object and the site must be filled in before OpenSite. Tests with one
 * scenario use the engine, owner, log and prompter inherited by the fixture, while table-driven
 * tests build a fresh set for each row.
 */
#include "framework/net/SocketErrorPrompter.h"
#include "ftp/engine/security/TlsMemory.h"
#include "tests/fixtures/LoopbackPorts.h"
#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/integration/engine/EngineSession.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace test_servers;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// One exchange of a conversation: what the client must send (empty for the greeting) and
// the server's answer.
struct Exchange {
  // Holds the command without its line ending, because the same text is later compared with the
  // lines the server received.
  std::string client;
  // Is sent exactly as written, so it must carry its own CRLFs and may span several lines, as in
  // "230-firewall open\r\n230 go on\r\n".
  std::string server;
};

// Puts the expected command before the answer within an exchange and leaves out an empty half. The
// exchanges {"", "220 hi\r\n"} and {"USER bob", "230 in\r\n"} become Send, Expect, Send, so the
// server speaks first, as FTP requires.
std::vector<ScriptStep> Conversation(const std::vector<Exchange>& exchanges) {
  std::vector<ScriptStep> steps;
  for (const Exchange& exchange : exchanges) {
    if (!exchange.client.empty()) steps.push_back(Expect(exchange.client));
    if (!exchange.server.empty()) steps.push_back(Send(exchange.server));
  }
  return steps;
}

// Extracts the client's side of the same table that feeds Conversation, so script and expectation
// cannot drift apart. The greeting has an empty client half and adds no line.
std::vector<std::string> ClientLines(const std::vector<Exchange>& exchanges) {
  std::vector<std::string> lines;
  for (const Exchange& exchange : exchanges) {
    if (!exchange.client.empty()) lines.push_back(exchange.client);
  }
  return lines;
}

class Login : public EngineSession {
 protected:
  // Logs in (no SYST, no PWD) and waits until the login command is over.
  void LogIn(int32_t cookie = 1) {
    // A failed ASSERT in this helper leaves only LogIn, not the test that called it, so the
    // caller's own checks still run afterwards.
    ASSERT_EQ(engine.OpenSite(false, false, cookie), 1);
    ASSERT_TRUE(RunUntilIdle());
  }

  // The login is the only command of the group here, so it heads the queue when done.
  CommandState LoginResult() const { return engine.Head() ? engine.Head()->State() : CommandState::Queued; }
};

// Runs the same site and firewall settings through four firewall types, so that the type and the
// anonymous flag alone account for the different commands.
TEST_F(Login, EveryFirewallTypeSpeaksItsOwnSequence) {
  struct Case {
    const char* name;
    FirewallType type;
    bool anonymous;
    std::vector<Exchange> exchanges;
  };
  // The last two rows never send fwuser or fwpass although both are set for every row: those types
  // go straight to the server's login. In the second and third rows the target host travels inside
  // the USER argument, while the first and last rows name it in a command of its own, SITE or
  // OPEN, which is answered by a second 220.
  const Case cases[] = {
      {"01-site-hostname", FirewallType::SiteHostname, true,
       {{"", "220 firewall ready\r\n"},
        {"USER fwuser", "331 firewall password\r\n"},
        {"PASS fwpass", "230 firewall open\r\n"},
        {"SITE ftp.example.org", "220 server ready\r\n"},
        {"USER anonymous", "331 send e-mail\r\n"},
        {"PASS tester@example.org", "230 logged in\r\n"}}},
      {"02-user-after-logon-anonymous", FirewallType::UserAfterLogon, true,
       {{"", "220 firewall ready\r\n"},
        {"USER fwuser", "331 firewall password\r\n"},
        {"PASS fwpass", "230-firewall open\r\n230 go on\r\n"},
        {"USER anonymous@ftp.example.org", "331 send e-mail\r\n"},
        {"PASS tester@example.org", "230 logged in\r\n"}}},
      {"03-user-with-no-logon-named", FirewallType::UserWithNoLogon, false,
       {{"", "220 proxy ready\r\n"},
        {"USER alice@ftp.example.org", "331 password please\r\n"},
        {"PASS wonderland", "230 logged in\r\n"}}},
      {"04-proxy-open", FirewallType::ProxyOpen, false,
       {{"", "220 proxy ready\r\n"},
        {"OPEN ftp.example.org", "220 server ready\r\n"},
        {"USER alice", "331 password please\r\n"},
        {"PASS wonderland", "230 logged in\r\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These locals hide the fixture's members of the same names, so one row's state cannot reach
    // the next. LogIn and LoginResult work on the fixture's engine and therefore cannot be used
    // inside this loop.
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    test_doubles::RecordingLogSink log;
    engine.SetOwner(&owner);
    engine.SetLogSink(&log);
    ScriptedFtpServer server(Conversation(c.exchanges));
    SiteSettings& site = owner.site;
    site.hostName = "ftp.example.org";  // reached only through the firewall, never resolved
    site.anonymous = c.anonymous;
    site.anonymousPassword = kEmail;
    site.userName = "alice";
    site.password = "wonderland";
    site.useFirewall = true;
    site.firewallType = c.type;
    site.firewallHostName = "127.0.0.1";
    // Only the firewall's port is set to the scripted server's; the site's own port stays
    // untouched because the engine connects to the firewall.
    site.firewallPort = server.Port();
    site.firewallUserId = "fwuser";
    site.firewallPassword = "fwpass";
    ASSERT_EQ(engine.OpenSite(false, false, 5), 1);
    // The finished command stays at the head of the queue after Current turns null, which is why
    // its state can still be read below.
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return engine.Current() == nullptr; }));
    EXPECT_THAT(server.Failures(), IsEmpty());
    // Compares count and order as well as text, so an extra or repeated command fails the row too.
    EXPECT_THAT(server.ReceivedLines(), ElementsAreArray(ClientLines(c.exchanges)));
    EXPECT_TRUE(engine.IsConnected());
    EXPECT_THAT(owner.connectionChanges, ElementsAre(std::pair{1, std::string("ftp.example.org")}));
    ASSERT_NE(engine.Head(), nullptr);
    EXPECT_EQ(engine.Head()->State(), CommandState::Succeeded);
    // The firewall's password is a password like any other.
    EXPECT_EQ(log.Text().find("fwpass"), std::string::npos);
  }
}

// The log sink receives a line in pieces: the reply code apart from its text, and the command word
// apart from its argument. This test checks both the pieces and the lines they add up to.
TEST_F(Login, AnonymousLoginWritesEachPieceAndTheAddressAsSent) {
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER anonymous"), Reply("331 send e-mail"),
                            Expect("PASS tester@example.org"), Reply("230-Welcome"), Reply("230 in")});
  PointAt(server.Port());
  LogIn();
  EXPECT_THAT(server.Failures(), IsEmpty());
  using Entry = test_doubles::RecordingLogSink::Entry;
  // Reduces the entries to category and text, so they can be compared with plain pairs.
  std::vector<std::pair<LogCategory, std::string>> writes;
  for (const Entry& entry : log.Entries()) writes.emplace_back(entry.category, entry.text);
  // Asks only that these pieces occur, in whatever order and among others; the order of the
  // client's commands is checked by the next expectation.
  EXPECT_THAT(writes, ::testing::IsSupersetOf({
                          std::pair{LogCategory::Code, std::string("220 ")},
                          std::pair{LogCategory::Message, std::string("ready\r\n")},
                          std::pair{LogCategory::Client, std::string("USER ")},
                          std::pair{LogCategory::Client, std::string("anonymous")},
                          std::pair{LogCategory::Client, std::string("PASS ")},
                          std::pair{LogCategory::Client, std::string("tester@example.org")},
                          std::pair{LogCategory::Code, std::string("230 ")},
                          std::pair{LogCategory::Message, std::string("Welcome\r\n")},
                      }));
  // An anonymous password is logged in full here, in contrast to the fixed mask that a named
  // user's password gets.
  EXPECT_THAT(log.LinesIn(LogCategory::Client), ElementsAre("USER anonymous", "PASS tester@example.org"));
  EXPECT_TRUE(prompter.passwordPromptsShown.empty());
  EXPECT_TRUE(prompter.loginDialogsShown.empty());
}

// The mask is the same whatever the password, so the log does not tell its length either.
TEST_F(Login, ANamedPasswordIsLoggedAsAFixedMask) {
  // The lengths are 2, 6 and 25 characters, and all three must produce the same eight asterisks.
  for (const std::string password : {"pw", "secret", "a much longer pass phrase"}) {
    SCOPED_TRACE(password);
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    test_doubles::RecordingLogSink log;
    engine.SetOwner(&owner);
    engine.SetLogSink(&log);
    ScriptedFtpServer server({Reply("220 ready"), Expect("USER alice"), Reply("331 password"),
                              Expect("PASS " + password), Reply("230 in")});
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    owner.site.anonymous = false;
    owner.site.userName = "alice";
    owner.site.password = password;
    ASSERT_EQ(engine.OpenSite(false, false, 1), 1);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return engine.Current() == nullptr; }));
    EXPECT_THAT(server.Failures(), IsEmpty());
    EXPECT_THAT(log.LinesIn(LogCategory::Client), ElementsAre("USER alice", "PASS ********"));
    // Searches the whole log, so a test password must not be part of any other logged text. The
    // word "password" itself would fail here, because the 331 reply contains it.
    EXPECT_EQ(log.Text().find(password), std::string::npos);
  }
}

TEST_F(Login, AMultiLineGreetingGetsOneUserAfterItsFinalLine) {
  // The pause splits the greeting into separate arrivals. A client that answered the first 220-
  // line at once would send USER too early, and one that answered every 220 line would send it
  // more than once.
  ScriptedFtpServer server({Send("220-Welcome, this is a UNIX box\r\n"), Pause(std::chrono::milliseconds(50)),
                            Send("220-second line says Windows\r\n220 ready\r\n"), Expect("USER anonymous"),
                            Reply("230 in")});
  PointAt(server.Port());
  LogIn();
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_THAT(server.ReceivedLines(), ElementsAre("USER anonymous"));
  // The first line names UNIX and the second names Windows, so one single report of Unix shows
  // that the later line was not consulted.
  EXPECT_THAT(owner.hostTypes, ElementsAre(HostType::Unix)) << "only the first greeting line tells";
}

// Lines inside the greeting that start with other digits are its text: the greeting ends at
// its own code, and the login goes through USER and PASS.
TEST_F(Login, AGreetingEndsOnlyAtALineWithItsOwnCode) {
  // Read as replies of their own, the first text would look like a preliminary answer and the
  // second like a completed login, which would make the client skip USER and PASS.
  for (const char* inner : {"100 GB free here", "230 fake"}) {
    SCOPED_TRACE(inner);
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    engine.SetOwner(&owner);
    // The pause leaves the inner line as the last thing received for a while, so a client that
    // mistook it for the end of the greeting would have time to act on it.
    ScriptedFtpServer server({Send(std::string("220-Welcome\r\n") + inner + "\r\n"), Pause(std::chrono::milliseconds(50)),
                              Reply("220 ready"), Expect("USER anonymous"), Reply("331 e-mail"), Expect("PASS x@y"),
                              Reply("230 in")});
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    owner.site.anonymousPassword = "x@y";
    ASSERT_EQ(engine.OpenSite(false, false, 1), 1);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return engine.Current() == nullptr; }));
    EXPECT_THAT(server.Failures(), IsEmpty());
    // Both commands must appear exactly once: a missing one would mean that the inner line was
    // taken for an answer to it.
    EXPECT_THAT(server.ReceivedLines(), ElementsAre("USER anonymous", "PASS x@y"));
    EXPECT_TRUE(engine.IsConnected());
  }
}

TEST_F(Login, AGreetingOf120WaitsForThe220) {
  // The 120 is a complete reply, not a continued line, so the engine has to go on waiting for a
  // second reply before it sends USER. Since the server answers USER with 230, no PASS follows.
  ScriptedFtpServer server({Reply("120 ready in a moment"), Pause(std::chrono::milliseconds(50)), Reply("220 ready"),
                            Expect("USER anonymous"), Reply("230 in")});
  PointAt(server.Port());
  LogIn();
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_THAT(server.ReceivedLines(), ElementsAre("USER anonymous"));
  EXPECT_EQ(LoginResult(), CommandState::Succeeded);
  // A preliminary reply counts as a delay, not a failure, and must not show up among the errors.
  EXPECT_TRUE(log.LinesIn(LogCategory::Error).empty());
}

TEST_F(Login, AGreetingLineLongerThanTheReplyBufferDoesNotStallTheLogin) {
  // Makes one line of 3021 bytes: 4 for the code and dash, 3000 equal signs, 15 for the tail and 2
  // for the CRLF. The tail is shaped like a final reply, so code that cut the line and read the
  // rest as a new one could take it for a 230.
  const std::string banner = "220-" + std::string(3000, '=') + "230 not a reply\r\n";
  ScriptedFtpServer server({Send(banner), Reply("220 ready"), Expect("USER anonymous"), Reply("230 in")});
  PointAt(server.Port());
  LogIn();
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_EQ(LoginResult(), CommandState::Succeeded);
  EXPECT_NE(log.Text().find(std::string(3000, '=')), std::string::npos) << "the long line is logged whole";
}

// Walks through both sources of the host type: words in the greeting, and the first word of the
// answer to SYST, which is asked only when the greeting told nothing.
TEST_F(Login, TheGreetingOrSystTellsTheHostType) {
  struct Case {
    const char* name;
    std::vector<ScriptStep> script;
    std::vector<HostType> fromGreeting;
    std::vector<std::string> systemWords;
    // Judged by the folder change that the answer to PWD brings. PWD is the last command of the
    // script, so this shows that the group ran to its end.
    bool groupSucceeded;
  };
  const std::vector<ScriptStep> login = {Expect("USER anonymous"), Reply("230 in")};
  // Puts the USER exchange right after the first step of head and appends tail behind everything.
  // A head of one greeting and the PWD tail give greeting, USER, 230, PWD, 257. The head must not
  // be empty, because the insertion point is one past its beginning.
  auto with = [&](std::vector<ScriptStep> head, std::vector<ScriptStep> tail) {
    head.insert(head.begin() + 1, login.begin(), login.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  const std::vector<ScriptStep> pwd = {Expect("PWD"), Reply("257 \"/\" is current")};
  // The first two scripts have no SYST step, so a SYST sent after a telling greeting would meet
  // Expect("PWD") and count as a failure. The first greeting names both systems, and Windows wins.
  // A refused SYST, or a 215 without a word, reports nothing and still lets PWD follow.
  const Case cases[] = {
      {"01-greeting-windows-and-unix", with({Reply("220 Windows FTP server on a UNIX-like box")}, pwd),
       {HostType::WindowsNt}, {}, true},
      {"02-greeting-multinet", with({Reply("220 MultiNet FTP Server")}, pwd), {HostType::VmsMultiNet}, {}, true},
      {"03-syst-unix", with({Reply("220 ready")}, {Expect("SYST"), Reply("215 UNIX Type: L8"), pwd[0], pwd[1]}),
       {}, {"UNIX"}, true},
      {"04-syst-windows", with({Reply("220 ready")}, {Expect("SYST"), Reply("215 Windows_NT version 5.0"), pwd[0], pwd[1]}),
       {}, {"Windows_NT"}, true},
      {"05-syst-refused", with({Reply("220 ready")}, {Expect("SYST"), Reply("500 no"), pwd[0], pwd[1]}), {}, {}, true},
      {"06-syst-word-alone", with({Reply("220 ready")}, {Expect("SYST"), Reply("215 Windows_NT"), pwd[0], pwd[1]}),
       {}, {"Windows_NT"}, true},
      {"07-syst-without-a-word", with({Reply("220 ready")}, {Expect("SYST"), Reply("215"), pwd[0], pwd[1]}), {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    engine.SetOwner(&owner);
    ScriptedFtpServer server(c.script);
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    // Unlike LogIn, which passes false twice, this asks for SYST and PWD as well, so the group
    // holds more than the login command.
    ASSERT_EQ(engine.OpenSite(true, true, 3), 1);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return engine.Current() == nullptr; }));
    EXPECT_THAT(server.Failures(), IsEmpty());
    EXPECT_EQ(owner.hostTypes, c.fromGreeting);
    EXPECT_EQ(owner.systemWords, c.systemWords);
    EXPECT_EQ(owner.folderChanges.size(), c.groupSucceeded ? 1u : 0u);
    EXPECT_TRUE(engine.IsConnected()) << "SYST's answer never undoes the login";
  }
}

TEST_F(Login, RetriesLogTheirNumberAndThenTheGroupFails) {
  std::vector<ScriptStep> script;
  // Three rounds are one first attempt plus two retries. From the second round on the server must
  // accept a new connection, since a failed attempt is retried on a fresh one.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) script.push_back(AcceptNext());
    script.insert(script.end(), {Reply("220 ready"), Expect("USER anonymous"), Reply("500 what?")});
  }
  ScriptedFtpServer server(script);
  PointAt(server.Port());
  // Counts the attempts after the first, so 2 allows three connections.
  owner.site.loginRetries = 2;
  LogIn(8);
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_EQ(server.Connections(), 3);
  // Collects the text of every log line whatever its category, because the test cares about the
  // retry messages and not about how they are classed.
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> all;
    for (const auto& [category, text] : log.Lines()) all.push_back(text);
    return all;
  }();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Attempting logon retry 1"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Attempting logon retry 2"), 1);
  // The third attempt is retry 2, so a message with the number 3 would mean one attempt too many.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Attempting logon retry 3"), 0);
  EXPECT_EQ(LoginResult(), CommandState::Failed);
  EXPECT_FALSE(engine.IsConnected());
}

// Leaves loginRetries at the value the fixture's site starts with; the same 500 that led to new
// connections in the test above ends the login at the first one.
TEST_F(Login, WithoutRetriesAFailedAttemptIsFinal) {
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER anonymous"), Reply("500 what?")});
  PointAt(server.Port());
  LogIn(8);
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(LoginResult(), CommandState::Failed);
}

TEST_F(Login, AMissingPasswordIsAskedForAndRememberedWhenTicked) {
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER alice"), Reply("331 password"),
                            Expect("PASS typed-in"), Reply("230 in")});
  PointAt(server.Port());
  owner.site.anonymous = false;
  owner.site.userName = "alice";
  // The two empty strings are the user and host, which the engine fills in for the prompt it
  // shows. The answer itself is the typed password and the tick to remember it.
  prompter.passwordAnswers.push_back(PasswordPrompt{"", "", "typed-in", true});
  LogIn();
  EXPECT_THAT(server.Failures(), IsEmpty());
  // Stops the test here if no prompt was shown, since the next lines index into the list.
  ASSERT_EQ(prompter.passwordPromptsShown.size(), 1u);
  EXPECT_EQ(prompter.passwordPromptsShown[0].user, "alice");
  EXPECT_EQ(prompter.passwordPromptsShown[0].host, "127.0.0.1");
  // The typed password reaches the site's settings because the answer was ticked; the firewall
  // test further down shows the unticked case.
  EXPECT_EQ(owner.site.password, "typed-in");
  EXPECT_TRUE(owner.site.rememberPassword);
}

TEST_F(Login, CancellingThePasswordPromptFailsTheLogin) {
  // After the 331 the script waits for the client to hang up, so a cancelled prompt must lead to a
  // closed connection and not to an empty PASS.
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER alice"), Reply("331 password"), WaitForClose()});
  PointAt(server.Port());
  owner.site.anonymous = false;
  owner.site.userName = "alice";
  // An empty optional stands for the user pressing Cancel.
  prompter.passwordAnswers.push_back(std::nullopt);
  LogIn(4);
  EXPECT_EQ(LoginResult(), CommandState::Failed);
  // A login that never succeeded is still reported to the owner once, as 0 with no host name.
  EXPECT_THAT(owner.connectionChanges, ElementsAre(std::pair{0, std::string()}));
  EXPECT_FALSE(engine.IsConnected());
  EXPECT_TRUE(owner.site.password.empty());
}

// With a named login and no user name there is nothing to put after USER, so the engine has to ask
// before its first command. The dialog supplies name and password together.
TEST_F(Login, AnEmptyUserNameOpensTheLoginDialogAtTheGreeting) {
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER bob"), Reply("331 password"),
                            Expect("PASS builder"), Reply("230 in")});
  PointAt(server.Port());
  owner.site.anonymous = false;
  LoginCredentials typed;
  typed.userName = "bob";
  typed.password = "builder";
  prompter.loginAnswers.push_back(typed);
  LogIn();
  EXPECT_THAT(server.Failures(), IsEmpty());
  ASSERT_EQ(prompter.loginDialogsShown.size(), 1u);
  EXPECT_EQ(prompter.loginDialogsShown[0].host, "127.0.0.1");
  EXPECT_EQ(owner.site.userName, "bob") << "typed credentials go back to the site";
}

TEST_F(Login, ARefusedPasswordAsksAgainOnTheSameConnection) {
  // USER is expected a second time after the 530 with no AcceptNext between them: the new
  // credentials go over the connection that is already open, and the sequence starts again from
  // USER.
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER alice"), Reply("331 password"),
                            Expect("PASS wrong"), Reply("530 Login incorrect."), Expect("USER alice"),
                            Reply("331 password"), Expect("PASS right"), Reply("230 in")});
  PointAt(server.Port());
  owner.site.anonymous = false;
  owner.site.userName = "alice";
  owner.site.password = "wrong";
  LoginCredentials retyped;
  retyped.userName = "alice";
  retyped.password = "right";
  prompter.loginAnswers.push_back(retyped);
  LogIn(2);
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(LoginResult(), CommandState::Succeeded);
  // The refusal is logged as an error even though the command succeeds in the end.
  EXPECT_THAT(log.LinesIn(LogCategory::Error), ElementsAre("530 Login incorrect."));
}

// The dialog runs its own event loop, so the close can arrive in the middle of it. The engine must
// hold the report back until the dialog has returned, otherwise the owner could act on the session
// while the login code is still waiting for an answer.
TEST_F(Login, AConnectionLostWhileTheDialogIsOpenIsReportedAfterIt) {
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER alice"), Reply("331 password"),
                            Expect("PASS wrong"), Reply("530 Login incorrect."), Close()});
  PointAt(server.Port());
  owner.site.anonymous = false;
  owner.site.userName = "alice";
  owner.site.password = "wrong";
  owner.ResetEngineOnLoss(&engine);
  bool lostWhileOpen = false;
  // Runs while the dialog is showing. It first waits until the server has closed, then keeps the
  // loop going for 100 ms so that the close can reach the engine; without that extra time an empty
  // list would prove nothing.
  prompter.whileOpen = [&] {
    RunUntil([&] { return server.Finished(); });
    testing_support::RunLoopFor(std::chrono::milliseconds(100));
    lostWhileOpen = !owner.connectionsLost.empty();
  };
  LoginCredentials retyped;
  retyped.userName = "alice";
  retyped.password = "right";
  prompter.loginAnswers.push_back(retyped);
  // LogIn is not used because the wait here is for the report of the loss, not for an idle engine.
  ASSERT_EQ(engine.OpenSite(false, false, 2), 1);
  ASSERT_TRUE(RunUntil([&] { return !owner.connectionsLost.empty(); }));
  EXPECT_FALSE(lostWhileOpen);
  EXPECT_EQ(owner.connectionsLost.size(), 1u);
  EXPECT_EQ(owner.site.password, "right") << "kept for the reconnection";
}

// Covers both kinds of prompt, since each is opened at a different point of the login and has its
// own way back into the engine once it closes.
TEST_F(Login, AResetWhileAPromptIsOpenLeavesTheOwnerUntold) {
  struct Case {
    const char* name;
    std::string userName;  // empty: the login dialog opens at the greeting
    std::vector<ScriptStep> script;
  };
  // Both scripts end by waiting for the client to close, which the reset has to bring about.
  const Case cases[] = {
      {"01-login-dialog", "", {Reply("220 ready"), WaitForClose()}},
      {"02-password-prompt", "alice", {Reply("220 ready"), Expect("USER alice"), Reply("331 password"), WaitForClose()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    test_doubles::ScriptedLoginPrompter prompter;
    engine.SetOwner(&owner);
    engine.SetPrompter(&prompter);
    ScriptedFtpServer server(c.script);
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    owner.site.anonymous = false;
    owner.site.userName = c.userName;
    size_t reportsBeforeReset = 0;
    // Like a document that drops its session while the user still looks at the prompt,
    // who then cancels it.
    prompter.whileOpen = [&] {
      engine.Reset(true);
      // Taken when Reset has returned, so reports made by the reset itself are included, and the
      // comparison below covers just what the engine does after the prompt closes.
      reportsBeforeReset = owner.statuses.size();
    };
    ASSERT_EQ(engine.OpenSite(false, false, 3), 1);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty());
    // Adds the two lists because a row opens one kind of prompt or the other; the sum of 1 also
    // rules out a second prompt after the reset.
    EXPECT_EQ(prompter.passwordPromptsShown.size() + prompter.loginDialogsShown.size(), 1u);
    EXPECT_EQ(owner.statuses.size(), reportsBeforeReset);
    EXPECT_TRUE(owner.connectionChanges.empty());
    EXPECT_TRUE(owner.commandsDone.empty());
  }
}

// A 421 says the server closes the session; one that then leaves the connection open must
// not keep the login waiting. The engine closes it and reports the loss a close would.
TEST_F(Login, A421EndsTheSessionEvenWhenTheServerLeavesTheConnectionOpen) {
  struct Case {
    const char* name;
    std::vector<ScriptStep> script;
  };
  // In the last row the server closes by itself after the 421, so the engine has two grounds to
  // report a loss and must still report it once.
  const Case cases[] = {
      {"01-greeting", {Reply("421 Too many users"), WaitForClose()}},
      {"02-to-user", {Reply("220 ready"), Expect("USER anonymous"), Reply("421 Service closing"), WaitForClose()}},
      {"03-to-user-and-closed", {Reply("220 ready"), Expect("USER anonymous"), Reply("421 Service closing"), Close()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    engine.SetOwner(&owner);
    ScriptedFtpServer server(c.script);
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    ASSERT_EQ(engine.OpenSite(false, false, 1), 1);
    // Needs both conditions: the command must be over, and the server must have seen the
    // connection close. The limit of five seconds keeps a login that waits forever from blocking
    // the run.
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return engine.Current() == nullptr && server.Finished(); },
                                              std::chrono::seconds(5)));
    EXPECT_THAT(server.Failures(), IsEmpty());
    EXPECT_EQ(owner.connectionsLost.size(), 1u);
    ASSERT_NE(engine.Head(), nullptr);
    EXPECT_EQ(engine.Head()->State(), CommandState::Failed);
    EXPECT_FALSE(engine.IsConnected());
  }
}

// A 530 from the site's own server leads to a new question on the same connection, but one from
// the firewall ends the login: no second USER goes out and the engine closes the connection.
TEST_F(Login, AFirewallsRefusalFailsTheLoginEvenWhenItLeavesTheConnectionOpen) {
  ScriptedFtpServer server({Reply("220 firewall"), Expect("USER fwuser"), Reply("530 not from your address"),
                            WaitForClose()});
  owner.site.hostName = "ftp.example.org";
  owner.site.useFirewall = true;
  owner.site.firewallHostName = "127.0.0.1";
  owner.site.firewallPort = server.Port();
  owner.site.firewallUserId = "fwuser";
  ASSERT_EQ(engine.OpenSite(false, false, 1), 1);
  // Waiting for the server to finish proves that the engine hung up, because the script's last
  // step is WaitForClose.
  ASSERT_TRUE(RunUntil([&] { return engine.Current() == nullptr && server.Finished(); }));
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_THAT(server.ReceivedLines(), ElementsAre("USER fwuser"));
  EXPECT_EQ(LoginResult(), CommandState::Failed);
  EXPECT_THAT(owner.connectionChanges, ElementsAre(std::pair{0, std::string()}));
  EXPECT_THAT(log.LinesIn(LogCategory::Error), ElementsAre("530 not from your address"));
}

TEST_F(Login, NoSiteMeansBadConnectInformation) {
  owner.hasSite = false;
  LogIn(6);
  // Matches the complete list of info lines, so no "Connecting to" line may appear: the login
  // gives up before it tries a connection.
  EXPECT_THAT(log.LinesIn(LogCategory::Info), ElementsAre("Bad connect information"));
  EXPECT_EQ(LoginResult(), CommandState::Failed);
}

TEST_F(Login, ARefusedConnectionFailsTheLoginWithAnErrorStatus) {
  // Picks a port with no listener behind it, so the connection attempt is refused.
  const uint16_t closedPort = test_servers::FreeLoopbackPort();
  PointAt(closedPort);
  LogIn(6);
  EXPECT_EQ(LoginResult(), CommandState::Failed);
  EXPECT_EQ(owner.statuses.back().first, EngineStatus::Error);
  EXPECT_FALSE(engine.IsConnected());
  // What was tried and why it failed stay in the log after the box.
  EXPECT_THAT(log.LinesIn(LogCategory::Info), Contains("Connecting to 127.0.0.1, port: " + std::to_string(closedPort)));
  EXPECT_THAT(log.LinesIn(LogCategory::Error), ElementsAre("The connection was refused."));
}

// The second script part ends in a 500 on purpose: if the first session survived the second
// OpenSite, the engine would still count as connected at the end.
TEST_F(Login, OpeningTheSiteAgainEndsTheOldSessionFirst) {
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER anonymous"), Reply("230 in"), AcceptNext(),
                            Reply("220 again"), Expect("USER anonymous"), Reply("500 no")});
  PointAt(server.Port());
  LogIn();
  ASSERT_TRUE(engine.IsConnected());
  LogIn();
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_FALSE(engine.IsConnected()) << "the second login failed; the first session is gone";
  // Both logins together give one 1 and one 0; the failed second login must not add a report of
  // its own.
  EXPECT_THAT(owner.connectionChanges,
              ElementsAre(std::pair{1, std::string("127.0.0.1")}, std::pair{0, std::string()}));
}

TEST_F(Login, AnAnonymousLoginNeverPromptsEvenWithEmptyFields) {
  // The trailing blanks matter: the commands go out with an empty argument instead of being held
  // back for a prompt, as they would be for a named user.
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER "), Reply("331 e-mail please"), Expect("PASS "),
                            Reply("230 in")});
  PointAt(server.Port());
  owner.site.anonymousUserName.clear();
  owner.site.anonymousPassword.clear();
  LogIn();
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_TRUE(prompter.passwordPromptsShown.empty());
  EXPECT_TRUE(prompter.loginDialogsShown.empty());
}

TEST_F(Login, AKnownHostTypeStillHearsTheGreeting) {
  ScriptedFtpServer server({Reply("220 Windows NT FTP"), Expect("USER anonymous"), Reply("230 in")});
  PointAt(server.Port());
  // The type set here disagrees with the greeting, and the greeting's type is still the one
  // reported to the owner.
  owner.site.hostType = HostType::Unix;
  LogIn();
  EXPECT_THAT(owner.hostTypes, ElementsAre(HostType::WindowsNt));
  EXPECT_TRUE(engine.HostTypeKnown());
}

TEST_F(Login, AMissingFirewallPasswordIsAskedForWithTheFirewallsNames) {
  // The site's firewall type is left as it is, and the script expects the sequence with SITE. The
  // prompt comes between the firewall's 331 and PASS, and the site's own login follows afterwards
  // without another question.
  ScriptedFtpServer server({Reply("220 firewall"), Expect("USER fwuser"), Reply("331 password"),
                            Expect("PASS typed"), Reply("230 open"), Expect("SITE ftp.example.org"),
                            Reply("220 server"), Expect("USER anonymous"), Reply("230 in")});
  owner.site.hostName = "ftp.example.org";
  owner.site.useFirewall = true;
  owner.site.firewallHostName = "127.0.0.1";
  owner.site.firewallPort = server.Port();
  owner.site.firewallUserId = "fwuser";
  prompter.passwordAnswers.push_back(PasswordPrompt{"", "", "typed", false});
  LogIn();
  EXPECT_THAT(server.Failures(), IsEmpty());
  ASSERT_EQ(prompter.passwordPromptsShown.size(), 1u);
  EXPECT_EQ(prompter.passwordPromptsShown[0].user, "fwuser");
  // Shows the firewall's address, not ftp.example.org, so the user can tell whose password is
  // wanted.
  EXPECT_EQ(prompter.passwordPromptsShown[0].host, "127.0.0.1");
  EXPECT_TRUE(owner.site.firewallPassword.empty()) << "not remembered unless asked to";
  EXPECT_EQ(LoginResult(), CommandState::Succeeded);
}

TEST_F(Login, AFirewallTypeOutsideTheKnownOnesCancelsTheLogin) {
  // The connection is made and the greeting sent, but no command is expected: with an unknown type
  // there is no sequence to follow, so the engine closes.
  ScriptedFtpServer server({Reply("220 firewall"), WaitForClose()});
  owner.site.hostName = "ftp.example.org";
  owner.site.useFirewall = true;
  owner.site.firewallHostName = "127.0.0.1";
  owner.site.firewallPort = server.Port();
  owner.site.firewallType = static_cast<FirewallType>(7);
  LogIn();
  EXPECT_EQ(LoginResult(), CommandState::Failed);
  EXPECT_THAT(owner.connectionChanges, ElementsAre(std::pair{0, std::string()}));
  EXPECT_TRUE(server.ReceivedLines().empty());
}

// Answers the connection-retry dialog from a list; afterwards it only shows.
class ScriptedSocketPrompter final : public CSocketErrorPrompter {
 public:
  void ShowError(const std::string&, const std::string&) override { ++shown; }
  RetryChoice AskRetry(const std::string&, const std::string&, const std::string& host) override {
    // Recorded before the choice is made, so the list grows on the final Cancel too and is one
    // longer than the number of retries granted.
    hosts.push_back(host);
    if (retries == 0) return RetryChoice::Cancel;
    --retries;
    return RetryChoice::Retry;
  }
  bool PingAvailable() const override { return false; }
  int retries = 0;
  int shown = 0;
  std::vector<std::string> hosts;
};

// With one retry granted, the first failure is answered with Retry and lowers the count from 1 to
// 0, and the second failure is answered with Cancel. The login command must stay current
// throughout and fail only after the second.
TEST_F(Login, ChoosingRetryAfterAFailedConnectKeepsTheLoginWaiting) {
  ScriptedSocketPrompter socketPrompter;
  socketPrompter.retries = 1;
  SetSocketErrorPrompter(&socketPrompter);
  PointAt(test_servers::FreeLoopbackPort());
  LogIn();
  // The prompter is set for the whole process but lives on this test's stack, so it has to be
  // taken out before the test ends. A failed ASSERT inside LogIn does not skip this line.
  SetSocketErrorPrompter(nullptr);
  EXPECT_THAT(socketPrompter.hosts, ElementsAre("127.0.0.1", "127.0.0.1")) << "one retry, then the error stood";
  EXPECT_EQ(LoginResult(), CommandState::Failed);
  const auto errors = std::count(owner.statuses.begin(), owner.statuses.end(), std::pair{EngineStatus::Error, 0});
  EXPECT_EQ(errors, 1) << "only the error that stood is reported";
}

}  // namespace

namespace {

// Remembers in memory only, seeded by the test.
class MemoryOfTls final : public CTlsMemory {
 public:
  bool SpokeTlsBefore(const std::string& host, int32_t port) const override {
    return spoke_.count(host + ":" + std::to_string(port)) != 0;
  }
  void RememberTls(const std::string& host, int32_t port) override { spoke_.insert(host + ":" + std::to_string(port)); }

 private:
  std::set<std::string> spoke_;
};

// Expects FEAT directly after the greeting, ahead of USER. The reply goes through Send, so it must
// bring its own line endings.
std::vector<ScriptStep> GreetingAndFeat(const std::string& featReply) {
  return {Reply("220 ready"), Expect("FEAT"), Send(featReply)};
}

// A well-formed feature list that names other features but not AUTH, which tells the client that
// the server offers no TLS.
const char* const kFeatWithoutAuth = "211-Features:\r\n MDTM\r\n SIZE\r\n211 End\r\n";

}  // namespace

// With "TLS if the server offers it" AUTH goes only to a server whose FEAT lists it, or, when
// FEAT tells nothing, once and quietly: no red line for a server that never had TLS.
TEST_F(Login, TlsIfOfferedAsksFeatFirstAndSendsAuthOnlyWhereItCanHelp) {
  // A list without AUTH is a clear no, so nothing is sent. A refused FEAT and an empty list leave
  // the question open, and there one AUTH TLS is expected.
  const struct {
    const char* name;
    std::vector<ScriptStep> script;
    bool authSent;
  } cases[] = {
      {"FEAT lists no AUTH", GreetingAndFeat(kFeatWithoutAuth), false},
      {"FEAT refused", GreetingAndFeat("500 FEAT not understood.\r\n"), true},
      {"FEAT lists nothing", GreetingAndFeat("211 No features.\r\n"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    test_doubles::RecordingLogSink log;
    engine.SetOwner(&owner);
    engine.SetLogSink(&log);
    std::vector<ScriptStep> script = c.script;
    // The server refuses AUTH, and the login must then continue in plain text on the same
    // connection with USER.
    if (c.authSent) {
      script.push_back(Expect("AUTH TLS"));
      script.push_back(Reply("500 AUTH not understood."));
    }
    for (const ScriptStep& step : {Expect("USER anonymous"), Reply("230 in")}) script.push_back(step);
    ScriptedFtpServer server(script);
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    owner.site.tlsMode = TlsMode::IfOffered;
    engine.OpenSite(false, false, kNoCookie);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return engine.Current() == nullptr && server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << log.Text();
    EXPECT_TRUE(engine.IsConnected()) << log.Text();
    // The 500 replies to FEAT and AUTH are part of probing and must not be logged as errors.
    EXPECT_THAT(log.LinesIn(LogCategory::Error), IsEmpty()) << log.Text();
  }
}

// A server that spoke TLS before and offers none now may have had it stripped in between:
// the password goes out in clear text only when the user agrees, and the window says so.
TEST_F(Login, APlainLoginToAServerThatSpokeTlsBeforeWaitsForTheUsersConsent) {
  const struct {
    const char* name;
    std::string featReply;
    bool agree;
  } cases[] = {
      {"AUTH gone from FEAT, refused", kFeatWithoutAuth, false},
      {"FEAT and AUTH refused, refused", "500 FEAT not understood.\r\n", false},
      {"AUTH gone from FEAT, agreed", kFeatWithoutAuth, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFtpEngine engine;
    test_doubles::RecordingEngineOwner owner;
    test_doubles::RecordingLogSink log;
    test_doubles::ScriptedLoginPrompter prompter;
    MemoryOfTls memory;
    engine.SetOwner(&owner);
    engine.SetLogSink(&log);
    engine.SetPrompter(&prompter);
    engine.SetTlsMemory(&memory);
    prompter.allowPlainLogin = c.agree;
    std::vector<ScriptStep> script = GreetingAndFeat(c.featReply);
    // True when the reply starts with 500, since a search from the right that begins at position 0
    // can match only there. Only then does FEAT leave the question open and AUTH TLS follow.
    if (c.featReply.rfind("500", 0) == 0) {
      script.push_back(Expect("AUTH TLS"));
      script.push_back(Reply("500 AUTH not understood."));
    }
    // When the user refuses, the server must see the connection close without even a USER, so
    // neither name nor password has left the client.
    const std::vector<ScriptStep> rest =
        c.agree ? std::vector<ScriptStep>{Expect("USER alice"), Reply("331 password"), Expect("PASS secret"),
                                          Reply("230 in")}
                : std::vector<ScriptStep>{WaitForClose()};
    script.insert(script.end(), rest.begin(), rest.end());
    ScriptedFtpServer server(script);
    owner.site.hostName = "127.0.0.1";
    owner.site.port = server.Port();
    owner.site.tlsMode = TlsMode::IfOffered;
    owner.site.anonymous = false;
    owner.site.userName = "alice";
    owner.site.password = "secret";
    // Has to follow the server's construction, because the port is part of the key, and precede
    // OpenSite, so that the engine finds the entry during the login.
    memory.RememberTls("127.0.0.1", server.Port());
    engine.OpenSite(false, false, kNoCookie);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return engine.Current() == nullptr && server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << log.Text();
    // The user is asked once in every row, also where both FEAT and AUTH were refused.
    ASSERT_EQ(prompter.plainLoginQuestions.size(), 1u);
    EXPECT_EQ(prompter.plainLoginQuestions[0].port, server.Port());
    EXPECT_EQ(engine.IsConnected(), c.agree) << log.Text();
    const bool warned = std::any_of(owner.notices.begin(), owner.notices.end(), [](const EngineNotice& notice) {
      return notice.kind == EngineNotice::Kind::ClearTextPassword;
    });
    // The notice to the owner and the log line below appear exactly when the password is really
    // sent; a refused login must not claim that it was.
    EXPECT_EQ(warned, c.agree);
    EXPECT_EQ(log.Text().find("goes to the server in clear text") != std::string::npos, c.agree) << log.Text();
  }
}
