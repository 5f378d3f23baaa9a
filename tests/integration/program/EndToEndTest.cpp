// The real ftp executable, offscreen, started with the address of a folder on a loopback
// pyftpdlib: the program's test report shows that the window listed the folder's names.
#include "ftp/app/document/SiteFile.h"
#include "platform/secrets/PasswordProtector.h"
#include "tests/fixtures/ProgramReport.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/LoopHelpers.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Gives each test its own FTP server and home folder; the test starts the program through Start
// and reads what it did from the file Report() names. program is declared last, so it is destroyed
// first, while home still exists.
class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    // A skip here bypasses the test body, but googletest still runs TearDown, which therefore has
    // to cope with a program that was never started.
    if (!server.Start()) GTEST_SKIP() << server.Error();
    namespace fs = std::filesystem;
    // An ofstream does not create folders, so /pub has to exist before the two files below are
    // written.
    fs::create_directories(server.Root() + "/pub/projects");
    std::ofstream(server.Root() + "/pub/notes.txt") << "notes\n";
    std::ofstream(server.Root() + "/pub/build.log") << "log\n";
    ASSERT_TRUE(home.isValid());
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.terminate();
      // terminate() only asks the program to close, so after 5 seconds it is killed; the wait that
      // follows lets it end before home is deleted.
      if (!program.waitForFinished(5000)) program.kill();
      program.waitForFinished(5000);
    }
  }
  void Start(const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORA_REGISTRY", home.filePath("registry.db"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("VELMORA_FTP_TEST_REPORT", Report());
    program.setProcessEnvironment(env);
    // The program's error output goes straight to the test's own, so its messages appear beside a
    // failure.
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VELMORA_BINARY_DIR "/ftp/app/program/ftp"), arguments);
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
  }
  QString Report() const { return home.filePath("report.txt"); }
  std::string Address(const std::string& path) const {
    return "ftp://127.0.0.1:" + std::to_string(server.Port()) + path;
  }

  test_servers::PyftpdlibServer server;
  QTemporaryDir home;
  QProcess program;
};

TEST_F(EndToEnd, AFolderAddressOpensTheWindowOnThatFolder) {
  Start({QString::fromStdString(Address("/pub"))});
  const std::vector<std::string> expected = {"notes.txt", "build.log", "projects"};
  bool listed = testing_support::RunLoopUntil([&] {
    std::vector<std::string> names = ListedNames(Report(), "/pub");
    // Order and extra names do not matter: it is enough that the three names are in the report,
    // which is read afresh at each call.
    return std::all_of(expected.begin(), expected.end(), [&](const std::string& name) {
      return std::find(names.begin(), names.end(), name) != names.end();
    });
  });
  EXPECT_TRUE(listed) << "the window never listed /pub";
  EXPECT_EQ(program.state(), QProcess::Running) << "the window stays open";
}

TEST_F(EndToEnd, ASiteFileOpensAndConnects) {
  SiteSettings site;
  site.hostName = "127.0.0.1";
  site.port = server.Port();
  site.initialFolder = "/pub/projects";
  site.siteDescription = "Loopback";
  SiteFileHeader header{kFtpSiteFileVersion, 0, Address("/pub/projects"), site.hostName, site.siteDescription};
  std::vector<std::string> notices;
  const QString path = home.filePath("loopback.ftp");
  // The stream is a temporary that closes at the end of this statement, so the whole site file is
  // on disk before the program opens it.
  std::ofstream(path.toStdString(), std::ios::binary)
      << WriteSiteFile(header, site, nullptr, platform::CPasswordProtector::Default(), notices);
  // Written before the program starts, so the first listing of the folder can already hold it.
  std::ofstream(server.Root() + "/pub/projects/plan.txt") << "plan\n";

  Start({path});
  EXPECT_TRUE(testing_support::RunLoopUntil([&] {
    std::vector<std::string> names = ListedNames(Report(), "/pub/projects");
    return std::find(names.begin(), names.end(), "plan.txt") != names.end();
  })) << "the site of the file was never listed";
}

}  // namespace
