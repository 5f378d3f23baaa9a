/*
 * Drives the FTP engine against pyftpdlib and vsftpd servers started for each test, and checks
 * both what the engine reports to its owner and what changed in the server's folders. A test
 * starts its server, skips itself when that fails, points the session at the server's port and
 * then issues engine calls one at a time, letting each run until idle before it reads the result.
 * The shared fixture supplies that waiting step, the closing checks in Quit and a saved copy of
 * the log. Quit compares the connection history of the whole session, so a test must have
 * connected exactly once before calling it.
 */
#include "tests/fixtures/RealFtpServers.h"
#include "tests/integration/engine/EngineSession.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace test_servers;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// The session log of each test is kept for a person to read.
void KeepSessionLog(const test_doubles::RecordingLogSink& log, const std::string& name) {
  const fs::path folder = fs::path(VELMORA_BINARY_DIR) / "test-logs";
  // A folder that can't be created is not reported: the stream then fails to open and swallows the
  // writes without throwing, so a lost log never fails a test.
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  // The file is named after the test alone and is truncated on opening, so it holds the latest run
  // only, and tests in this fixture need distinct names.
  std::ofstream out(folder / (name + ".log"));
  for (const auto& [category, text] : log.Lines()) {
    out << '[' << LogCategorySettingName(category) << "] " << text << '\n';
  }
}

class RealServer : public EngineSession {
 protected:
  // Saving from the destructor covers tests that failed or were skipped as well, because it runs
  // however the body ended. The log is still alive here, since base class members are destroyed
  // after this body.
  ~RealServer() override {
    KeepSessionLog(log, ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  // Runs one request to its end and gives the result of its last command.
  CommandState Run() {
    // EXPECT is used because ASSERT can't return from a function that gives a value. After a
    // timeout the state is still returned, and a missing head command gives Queued, which matches
    // neither result the tests compare with.
    EXPECT_TRUE(RunUntilIdle());
    return engine.Head() != nullptr ? engine.Head()->State() : CommandState::Queued;
  }

  void Quit() {
    engine.Disconnect(true);
    // Both conditions are needed: the connection may be gone while the disconnect command is still
    // current, and its state is read on the next line.
    ASSERT_TRUE(RunUntil([&] { return !engine.IsConnected() && engine.Current() == nullptr; }));
    EXPECT_EQ(engine.Head()->State(), CommandState::Succeeded);
    // The list covers the session from its start, so a second connection made during a login retry
    // would add entries and fail here.
    EXPECT_THAT(owner.connectionChanges,
                ElementsAre(std::pair{1, std::string("127.0.0.1")}, std::pair{0, std::string()}));
    EXPECT_TRUE(owner.connectionsLost.empty());
    EXPECT_EQ(engine.ControlConnection(), nullptr);
  }
};

TEST_F(RealServer, PyftpdlibAnonymousLoginAsksSystAndReadsTheFolder) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  PointAt(server.Port());
  engine.OpenSite(true, true, kNoCookie);
  EXPECT_EQ(Run(), CommandState::Succeeded);
  EXPECT_THAT(owner.systemWords, ElementsAre("UNIX"));
  EXPECT_THAT(owner.folderChanges, ElementsAre(std::pair{std::string("/"), false}));
  // An anonymous login logs its password in clear, unlike the named login in the next test.
  EXPECT_THAT(log.LinesIn(LogCategory::Client), Contains("PASS tester@example.org"));
  Quit();
}

TEST_F(RealServer, PyftpdlibNamedLoginMasksThePasswordAndRunsSiteCommands) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  PointAt(server.Port());
  owner.site.anonymous = false;
  owner.site.userName = server.Settings().account->user;
  owner.site.password = server.Settings().account->password;
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the session starts.
  std::ofstream(server.Root() + "/notes.txt") << "hello\n";
  engine.OpenSite(false, false, kNoCookie);
  EXPECT_EQ(Run(), CommandState::Succeeded);
  EXPECT_THAT(log.LinesIn(LogCategory::Client), Contains("PASS ********"));
  // The whole log is searched, not just the PASS line, so the password showing up in any category
  // fails the test.
  EXPECT_EQ(log.Text().find(owner.site.password), std::string::npos);

  // The last argument is a number that comes back in commandsDone, paired with true when the
  // command failed: this call yields {false, 1} and the unknown command below {true, 2}.
  engine.SiteCommand("CHMOD 600 notes.txt", false, 1);
  EXPECT_EQ(Run(), CommandState::Succeeded);
  // The mask keeps only the read, write and execute bits, so 600 must leave exactly owner read and
  // owner write.
  EXPECT_EQ(fs::status(server.Root() + "/notes.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  engine.SiteCommand("NOSUCHTHING", false, 2);
  EXPECT_EQ(Run(), CommandState::Failed);
  EXPECT_THAT(owner.commandsDone, ElementsAre(std::pair{false, 1}, std::pair{true, 2}));
  Quit();
}

TEST_F(RealServer, PyftpdlibRefusedPasswordIsAskedForAgain) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  PointAt(server.Port());
  owner.site.anonymous = false;
  owner.site.userName = server.Settings().account->user;
  owner.site.password = "wrong";
  LoginCredentials retyped;
  retyped.userName = server.Settings().account->user;
  retyped.password = server.Settings().account->password;
  // The answer has to be queued before OpenSite, because the login dialog comes up while Run is
  // waiting.
  prompter.loginAnswers.push_back(retyped);
  engine.OpenSite(false, false, kNoCookie);
  EXPECT_EQ(Run(), CommandState::Succeeded);
  EXPECT_EQ(prompter.loginDialogsShown.size(), 1u);
  EXPECT_THAT(log.LinesIn(LogCategory::Error), Contains(HasSubstr("530")));
  Quit();
}

TEST_F(RealServer, VsftpdRefusingTheUserNameAsksForAnotherLogin) {
  VsftpdServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  PointAt(server.Port());
  owner.site.anonymous = false;
  owner.site.userName = "alice";
  owner.site.password = "wonderland";
  LoginCredentials anonymous;
  anonymous.anonymous = true;
  anonymous.anonymousUserName = "anonymous";
  anonymous.anonymousPassword = kEmail;
  // The refusal comes before any password is asked for, so this single answer turns the named
  // login into an anonymous one and the same OpenSite command still succeeds.
  prompter.loginAnswers.push_back(anonymous);
  engine.OpenSite(false, false, kNoCookie);
  EXPECT_EQ(Run(), CommandState::Succeeded) << "the server refused the user before any password was asked";
  EXPECT_EQ(prompter.loginDialogsShown.size(), 1u);
  EXPECT_EQ(log.Text().find("wonderland"), std::string::npos);
  Quit();
}

TEST_F(RealServer, VsftpdFolderCommandsAndQuit) {
  VsftpdServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  std::ofstream(server.WritableFolder() + "/old.txt") << "to be deleted\n";
  PointAt(server.Port());
  engine.OpenSite(true, true, kNoCookie);
  EXPECT_EQ(Run(), CommandState::Succeeded);
  EXPECT_THAT(owner.systemWords, ElementsAre("UNIX"));

  engine.ChangeFolder("/pub");
  EXPECT_EQ(Run(), CommandState::Succeeded);
  EXPECT_EQ(engine.CurrentFolder(), "/pub");

  // Without a folder argument the names are taken relative to the current folder, here /pub, which
  // is the server's WritableFolder on disk.
  engine.MakeFolders(CNameList::Of({"made", "also-made"}), std::nullopt, false, kNoCookie);
  EXPECT_EQ(Run(), CommandState::Succeeded);
  EXPECT_TRUE(fs::is_directory(server.WritableFolder() + "/made"));
  EXPECT_TRUE(fs::is_directory(server.WritableFolder() + "/also-made"));

  engine.RemoveFolders(CNameList::Of({"made"}), std::nullopt, false, kNoCookie);
  EXPECT_EQ(Run(), CommandState::Succeeded);
  EXPECT_FALSE(fs::exists(server.WritableFolder() + "/made"));

  engine.Delete(CNameList::Of({"old.txt"}), "/pub", false, kNoCookie);
  EXPECT_EQ(Run(), CommandState::Succeeded);
  EXPECT_FALSE(fs::exists(server.WritableFolder() + "/old.txt"));

  engine.Delete(CNameList::Of({"never-there.txt"}), std::nullopt, false, kNoCookie);
  EXPECT_EQ(Run(), CommandState::Failed);

  // A refused folder change doesn't show in the command's state. It shows in linksNotFolders and
  // in the current folder staying at /pub.
  engine.ChangeFolder("/no/such/folder");
  EXPECT_EQ(Run(), CommandState::Succeeded) << "the PWD behind the refused CWD reads the folder back";
  EXPECT_THAT(owner.linksNotFolders, ElementsAre("/no/such/folder"));
  EXPECT_EQ(engine.CurrentFolder(), "/pub");

  // vsftpd refuses SITE to anonymous users: the refusal must reach the owner as a failure.
  engine.SiteCommand("HELP", false, 7);
  EXPECT_EQ(Run(), CommandState::Failed);
  EXPECT_THAT(owner.commandsDone, ElementsAre(std::pair{true, 7}));

  Quit();
  EXPECT_THAT(log.LinesIn(LogCategory::Info), Contains("Connection closed"));
}

}  // namespace
