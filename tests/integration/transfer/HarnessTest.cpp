// The command-line harnesses against the scripted server: what they show of hostile server
// text, their exit codes when a server misbehaves, and several files or a listing in one
// session.

#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/integration/transfer/Harnesses.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/LoopHelpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace transfer_tests {
namespace {

using namespace test_servers;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using Script = std::vector<ScriptStep>;

Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Script Login() { return {Reply("220 ready"), Expect("USER anonymous"), Reply("331 e-mail"), ExpectPrefix("PASS "), Reply("230 in")}; }
Script Goodbye() { return {Expect("QUIT"), Reply("221 Goodbye."), Close()}; }
Script Passive() { return {Expect("PASV"), OpenPassive(), Reply("227 Entering Passive Mode ({pasv})."), AcceptData()}; }

class Harness : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"transfer/ftp-get", "transfer/ftp-put", "transfer/ftp-ls", "session/ftp-session"}) {
      if (!std::filesystem::exists(HarnessPath(name).toStdString())) GTEST_SKIP() << "the harnesses are not built";
    }
  }
  static QString Base(const ScriptedFtpServer& server) { return QString("ftp://127.0.0.1:%1/").arg(server.Port()); }

  test_servers::TemporaryFolder local_;
  QString Local(const std::string& name) const { return QString::fromStdString(local_.Path() + "/" + name); }
};

// A lax server that serves the file to a client it refused; the harness must not take it.
TEST_F(Harness, ARefusedLoginEndsTheRetrieveWithTheLoginsError) {
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER alice"), Reply("331 password"), Expect("PASS wrong"),
                            Reply("530 Login incorrect."), WaitForClose()});
  std::string output;
  const QString url = QString("ftp://alice:wrong@127.0.0.1:%1/f").arg(server.Port());
  EXPECT_EQ(RunHarness("transfer/ftp-get", {url, Local("f")}, &output), 1) << output;
  EXPECT_THAT(output, HasSubstr("530 Login incorrect."));
  EXPECT_FALSE(std::filesystem::exists(Local("f").toStdString()));
  // The harness has ended; the server's thread sees the close a moment later.
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_THAT(server.ReceivedLines(), ElementsAre("USER alice", "PASS wrong"));
}

// A server that never greets, or stops answering, ends the harness after its timeout.
TEST_F(Harness, ASilentServerEndsTheHarnessAfterItsTimeout) {
  const struct {
    const char* name;
    Script script;
  } cases[] = {
      {"no greeting", {WaitForClose()}},
      {"no answer to RETR", Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
                                Script{Expect("RETR f"), WaitForClose()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpServer server(c.script);
    std::string output;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunHarness("transfer/ftp-get", {"--timeout=1", Base(server) + "f", Local("f")}, &output), 1) << output;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_THAT(output, HasSubstr("sent nothing for 1 seconds")) << output;
    EXPECT_FALSE(std::filesystem::exists(Local("f").toStdString()));
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
  }
}

TEST_F(Harness, AShortDownloadIsAFailureAndLeavesNoFile) {
  ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
                           Script{Expect("RETR f"), Reply("150 Opening BINARY mode data connection for f (1000000 bytes)."),
                                  SendData(std::string(500, 'x')), CloseData(), Reply("226 done")} +
                           Goodbye());
  std::string output;
  EXPECT_EQ(RunHarness("transfer/ftp-get", {Base(server) + "f", Local("f")}, &output), 1) << output;
  EXPECT_THAT(output, HasSubstr("500 bytes arrived, the server announced 1000000"));
  EXPECT_FALSE(std::filesystem::exists(Local("f").toStdString()));
}

// Escape sequences in server text would retitle or clear the terminal; a line break in a
// local path would split a log line.
TEST_F(Harness, ControlCharactersInServerTextAndPathsAreShownEscaped) {
  const std::string hostile = "220 \x1b]0;owned\x07\x1b[2J\xc2\x9b" "1m hello";
  {
    ScriptedFtpServer server(Script{Reply(hostile), Expect("USER anonymous"), Reply("230 in"), Expect("SYST"),
                                    Reply("215 UNIX Type: L8"), Expect("PWD"), Reply("257 \"/\""), Expect("QUIT"),
                                    Reply("221 bye"), Close()});
    // Fresh settings: the site asks SYST, whatever the settings of the machine say.
    ::setenv("VELMORA_REGISTRY", (local_.Path() + "/registry.db").c_str(), 1);
    std::string output;
    EXPECT_EQ(RunHarness("session/ftp-session", {"127.0.0.1", QString::number(server.Port())}, &output), 0) << output;
    EXPECT_THAT(output, HasSubstr("\\x1B]0;owned\\x07\\x1B[2J\\xC2\\x9B1m hello"));
    EXPECT_THAT(output, Not(HasSubstr("\x1b"))) << "ftp-session";
    EXPECT_THAT(output, Not(HasSubstr("\x07")));
    EXPECT_THAT(server.Failures(), IsEmpty());
    ::unsetenv("VELMORA_REGISTRY");
  }
  {
    ScriptedFtpServer server(Script{Reply(hostile), Expect("USER anonymous"), Reply("331 e-mail"),
                                    ExpectPrefix("PASS "), Reply("530 \x1b[2J no")});
    std::string output;
    EXPECT_EQ(RunHarness("transfer/ftp-get", {"-v", Base(server) + "f", Local("f")}, &output), 1) << output;
    EXPECT_THAT(output, HasSubstr("\\x1B]0;owned"));
    EXPECT_THAT(output, HasSubstr("transfer failed: 530 \\x1B[2J no"));
    EXPECT_THAT(output, Not(HasSubstr("\x1b"))) << "ftp-get";
  }
  {
    const std::string source = local_.Path() + "/line\nbreak";
    WriteFile(source, "sent");
    ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
                             Script{Expect("STOR up"), Reply("150 go"), ReceiveData(), Reply("226 stored")} + Goodbye());
    std::string output;
    EXPECT_EQ(RunHarness("transfer/ftp-put", {"-v", QString::fromStdString(source), Base(server) + "up"}, &output), 0)
        << output;
    EXPECT_THAT(output, HasSubstr("line\\x0Abreak"));
    EXPECT_EQ(server.ReceivedData(), "sent");
  }
}

TEST_F(Harness, SeveralFilesOfOneSiteComeInOneSession) {
  const auto file = [](const std::string& name) {
    return Passive() + Script{Expect("RETR pub/" + name), Reply("150 go"), SendData("data of " + name), CloseData(),
                              Reply("226 done")};
  };
  ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + file("a") + file("b") + file("c") +
                           Goodbye());
  std::string output;
  const QString base = Base(server) + "pub/";
  EXPECT_EQ(RunHarness("transfer/ftp-get", {base + "a", base + "b", base + "c", QString::fromStdString(local_.Path())},
                       &output),
            0)
      << output;
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_EQ(server.Connections(), 1);
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(ReadFile(Local(name).toStdString()), std::string("data of ") + name);
}

TEST_F(Harness, TwoAddressesWithOneFileNameRefuseTheBatch) {
  std::string output;
  EXPECT_EQ(RunHarness("transfer/ftp-get", {"ftp://127.0.0.1:2121/pub/same.txt", "ftp://127.0.0.1:2121/old/same.txt",
                                            QString::fromStdString(local_.Path())},
                       &output),
            2);
  EXPECT_THAT(output, HasSubstr("would both be saved as"));
  EXPECT_FALSE(std::filesystem::exists(Local("same.txt").toStdString()));
}

TEST_F(Harness, ANameTooLongForTheLocalFileSystemSkipsOnlyThatFile) {
  const std::string tooLong(300, 'n');
  const auto file = [](const std::string& name) {
    return Passive() + Script{Expect("RETR pub/" + name), Reply("150 go"), SendData("data of " + name), CloseData(),
                              Reply("226 done")};
  };
  ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + file("a") + file("c") + Goodbye());
  std::string output;
  const QString base = Base(server) + "pub/";
  EXPECT_EQ(RunHarness("transfer/ftp-get",
                       {base + "a", base + QString::fromStdString(tooLong), base + "c",
                        QString::fromStdString(local_.Path())},
                       &output),
            1)
      << output;
  EXPECT_THAT(output, HasSubstr("too long for the local file system; skipped"));
  EXPECT_THAT(server.Failures(), IsEmpty());
  for (const char* name : {"a", "c"}) EXPECT_EQ(ReadFile(Local(name).toStdString()), std::string("data of ") + name);
}

TEST_F(Harness, SeveralFilesNeedOneSiteAndAFolder) {
  EXPECT_EQ(RunHarness("transfer/ftp-get", {"ftp://127.0.0.1:2121/a", "ftp://127.0.0.2:2121/b",
                                            QString::fromStdString(local_.Path())}),
            2);
  EXPECT_EQ(RunHarness("transfer/ftp-get", {"ftp://127.0.0.1:2121/a", "ftp://127.0.0.1:2121/b", Local("file")}), 2);
}

TEST_F(Harness, ListingShowsNameSizeAndKindPerEntry) {
  const std::string listing =
      "drwxr-xr-x   2 ftp      ftp          4096 Jan 12 10:30 pub\r\n"
      "-rw-r--r--   1 ftp      ftp          1234 Jan 12 10:30 read me.txt\r\n"
      "-rw-r--r--   1 ftp      ftp             7 Jan 12 10:30 odd\x1b[2Jname\r\n";
  ScriptedFtpServer server(Script{Reply("220 ready"), Expect("USER anonymous"), Reply("230 in"), Expect("SYST"),
                                  Reply("215 UNIX Type: L8"), Expect("CWD files"), Reply("250 ok"), Expect("PWD"),
                                  Reply("257 \"/files\"")} +
                           Passive() + Script{Expect("LIST"), Reply("150 here"), SendData(listing), CloseData(), Reply("226 done")} +
                           Goodbye());
  std::string output;
  EXPECT_EQ(RunHarness("transfer/ftp-ls", {Base(server) + "files/"}, &output), 0) << output;
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_EQ(output, "pub\t4096\tfolder\nread me.txt\t1234\tfile\nodd\\x1B[2Jname\t7\tfile\n");
}

}  // namespace
}  // namespace transfer_tests
