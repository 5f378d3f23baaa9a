// The real ftp executable, offscreen, started with the sftp:// address of a folder on a
// loopback sshd: the window lists the folder, logged in with the user's own key file and
// the host key that known_hosts holds.
#include "tests/fixtures/ProgramReport.h"
#include "tests/fixtures/RealSshServer.h"
#include "tests/support/LoopHelpers.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Prepares the server's folder and a home with key and known_hosts first, then starts the program
// on them and waits for its report to name both files. The test has no fixture, so it also ends
// the program itself.
TEST(SftpEndToEnd, AnSftpFolderAddressOpensTheWindowOnThatFolder) {
  test_servers::SshServer server;
  if (!server.Start()) GTEST_SKIP() << "no SSH server here: " << server.Error();
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  namespace fs = std::filesystem;
  const std::string folder = server.Root() + "/projects";
  fs::create_directories(folder);
  server.HandOver(folder);
  std::ofstream(folder + "/plan.txt") << "plan\n";
  std::ofstream(folder + "/notes.txt") << "notes\n";
  // The user's own key, where OpenSSH keeps it, and the server's key in known_hosts.
  const std::string ssh = home.filePath(".ssh").toStdString();
  fs::create_directories(ssh);
  // id_ed25519 is one of OpenSSH's default key names; the address carries no key, so the program
  // has to find it by that name.
  fs::copy_file(server.IdentityPath(), ssh + "/id_ed25519");
  std::ofstream(ssh + "/known_hosts") << server.KnownHostsLine() << "\n";

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // HOME leads to the .ssh folder made above. Removing the two variables below keeps an agent's
  // keys or another known_hosts file of the caller from taking part in the login.
  env.insert("HOME", home.path());
  env.remove("SSH_AUTH_SOCK");
  env.remove("VELMORA_KNOWN_HOSTS");
  env.insert("VELMORA_REGISTRY", home.filePath("registry.db"));
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  env.insert("XDG_DATA_HOME", home.filePath("data"));
  const QString report = home.filePath("report.txt");
  env.insert("VELMORA_FTP_TEST_REPORT", report);
  QProcess program;
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // folder keeps its own leading slash after the one added here: a root of /tmp/s gives
  // "//tmp/s/projects" after the port. The doubled slash marks a path from the server's root,
  // whereas SftpHarnessTest.cpp uses a single one for names in the login folder.
  const std::string address = "sftp://" + server.User() + "@127.0.0.1:" + std::to_string(server.Port()) + "/" + folder;
  program.start(QStringLiteral(VELMORA_BINARY_DIR "/ftp/app/program/ftp"), {QString::fromStdString(address)});
  ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

  const bool listed = testing_support::RunLoopUntil([&] {
    const std::vector<std::string> names = ListedNames(report, folder);
    return std::find(names.begin(), names.end(), "plan.txt") != names.end() &&
           std::find(names.begin(), names.end(), "notes.txt") != names.end();
  });
  // Read after the wait, so that a failure message can show what the program reported instead.
  std::ifstream shown(report.toStdString());
  const std::string text((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
  // These two checks do not leave the test when they fail, so the program is still ended below.
  EXPECT_TRUE(listed) << "the window never listed " << folder << "\n" << text;
  EXPECT_EQ(program.state(), QProcess::Running) << "the window stays open";
  program.terminate();
  if (!program.waitForFinished(5000)) program.kill();
  program.waitForFinished(5000);
}

}  // namespace
