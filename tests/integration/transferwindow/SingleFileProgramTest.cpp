// The real ftp program started with the address of one file, by the user or by another
// program's request: it asks first, fetches the file in a transfer window without ever
// showing its main window, and ends by itself.

#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace {

class SingleFileProgram : public testing::Test {
 protected:
  void SetUp() override {
    if (!server.Start()) GTEST_SKIP() << server.Error();
    ASSERT_TRUE(home.isValid());
    std::filesystem::create_directories(server.Root() + "/pub");
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 7919) >> 3);
    WriteWhole(server.Root() + "/pub/a.bin", content);
    std::filesystem::create_directories(home.filePath("config").toStdString());
    std::ofstream(home.filePath("config/user-dirs.dirs").toStdString())
        << "XDG_DOWNLOAD_DIR=\"" << home.filePath("dl").toStdString() << "\"\n";
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }
  // Runs the program to its end; false when it did not end by itself.
  bool Run(const std::string& answer) { return Run(answer, {QString::fromStdString(Address())}); }
  bool Run(const std::string& answer, const QStringList& arguments,
           const std::vector<std::pair<QString, QString>>& extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : extra) env.insert(name, value);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORA_REGISTRY", home.filePath("registry.db"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("VELMORA_FTP_TEST_REPORT", home.filePath("report.txt"));
    env.insert("VELMORA_FTP_TEST_CONFIRM", QString::fromStdString(answer));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VELMORA_BINARY_DIR "/ftp/app/program/ftp"), arguments);
    if (!program.waitForStarted(10000)) return false;
    return testing_support::RunLoopUntil([&] { return program.state() == QProcess::NotRunning; }, std::chrono::seconds(30));
  }
  std::string Address() const {
    return "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/pub/a.bin;type=i";
  }
  std::string Report() const { return ReadWhole(home.filePath("report.txt").toStdString()); }
  std::string Destination() const { return home.filePath("dl/Velmora/a.bin").toStdString(); }

  test_servers::PyftpdlibServer server;
  QTemporaryDir home;
  QProcess program;
  std::string content = std::string(180'000, '\0');
};

TEST_F(SingleFileProgram, FetchesTheFileOnceTheUserAgreedAndEnds) {
  ASSERT_TRUE(Run("yes")) << "the program never ended";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const std::string report = Report();
  EXPECT_NE(report.find("confirm\ta.bin\tunknown\t" + Destination() + "\n"), std::string::npos) << report;
  EXPECT_EQ(report.find("name\t"), std::string::npos) << "the main window never listed anything";
  EXPECT_TRUE(ReadWhole(Destination()) == content) << "the file arrived other than it is";
}

// The window shows the failure and stays until its user closes it (here the test hook, after
// 1.5 s); then the program ends with an error, so that a script that started it knows.
TEST_F(SingleFileProgram, AFileTheServerDoesNotHaveIsShownUntilClosedAndTheProgramFails) {
  const QString address = QString::fromStdString("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/pub/none.bin");
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(Run("yes", {address}, {{"VELMORA_FTP_TEST_CLOSE_FAILED", "1500"}})) << "the program never ended";
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500))
      << "the window went before its user closed it";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
  const std::string report = Report();
  EXPECT_NE(report.find("failed\tnone.bin could not be retrieved from 127.0.0.1."), std::string::npos) << report;
}

TEST_F(SingleFileProgram, ADeclinedFileIsNotFetchedAndTheProgramEnds) {
  ASSERT_TRUE(Run("no")) << "the program never ended";
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(Destination()));
}

TEST_F(SingleFileProgram, AnotherProgramsRequestIsFetchedAndAnnouncedToIt) {
  test_servers::ServerProcess requester;
  const std::string folder = home.filePath("requested").toStdString();
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(requester.Launch({VELMORA_BINARY_DIR "/tests/standins/standin-mapfile-requester", Address(), "-",
                                folder, "1"}));
  const std::optional<std::string> switchWord = requester.ReadLine(10'000);
  ASSERT_TRUE(switchWord && switchWord->rfind("-MapFile:", 0) == 0);
  ASSERT_TRUE(Run("yes", {QString::fromStdString(*switchWord)})) << "the program never ended";
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(ReadWhole(folder + "/a.bin") == content) << "fetched into the requester's folder";
  const std::optional<std::string> notice = requester.ReadLine(10'000);
  ASSERT_TRUE(notice);
  // The in-use flag may already be cleared by then: the program lets the block go as it ends,
  // and the notice can be read after that.
  // Every download is checked: clean where the machine has a virus database (0), not
  // examined where it has none (2); never a find.
  const std::string announced = notice->substr(0, notice->rfind(" inuse="));
  EXPECT_TRUE(announced == "notice " + folder + "/a.bin last=1 check=0" ||
              announced == "notice " + folder + "/a.bin last=1 check=2")
      << announced;
}

TEST_F(SingleFileProgram, ARequestThatCannotBeUsedEndsTheStart) {
  ASSERT_TRUE(Run("yes", {"-MapFile:1:999999"}));
  EXPECT_NE(program.exitCode(), 0);
  EXPECT_EQ(Report().find("confirm"), std::string::npos);
}

}  // namespace
