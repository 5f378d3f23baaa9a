// ftp-get, ftp-put and ftp-ls on sftp:// addresses against sshd: the host key is taken only
// with --hostkey, the login by --identity.

#include "tests/fixtures/RealSshServer.h"
#include "tests/integration/transfer/Harnesses.h"
#include "tests/integration/transfer/TransferSession.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using transfer_tests::ReadFile;
using transfer_tests::RunHarness;
using transfer_tests::WriteFile;

// Runs the tools as separate commands: first without a host key, then with a wrong one, then with
// the right one. Only the last may transfer anything, and it must not store the key.
TEST(SftpHarness, RetrievesSendsAndListsWithTheGivenHostKeyOnly) {
  test_servers::SshServer server;
  if (!server.Start()) GTEST_SKIP() << "no SSH server here: " << server.Error();
  test_servers::TemporaryFolder local;
  const std::string knownHosts = local.Path() + "/known_hosts";
  // Starts empty, so the server is unknown, and the last check can tell that nothing was written
  // to it.
  WriteFile(knownHosts, "");
  ::setenv("VELMORA_KNOWN_HOSTS", knownHosts.c_str(), 1);
  ::setenv("HOME", local.Path().c_str(), 1);
  ::unsetenv("SSH_AUTH_SOCK");
  WriteFile(server.Root() + "/report.txt", "quarterly figures");
  server.HandOver(server.Root() + "/report.txt");
  // Names added after a single slash are found in the login folder, which is server.Root() here:
  // "/report.txt" is the file written above.
  const QString base = QString::fromStdString("sftp://" + server.User() + "@127.0.0.1:" + std::to_string(server.Port()));
  const QString hostKey = QString::fromStdString("--hostkey=" + server.HostKeyFingerprint());
  const QString identity = QString::fromStdString(server.IdentityPath());
  const QString saved = QString::fromStdString(local.Path() + "/report.txt");

  std::string output;
  EXPECT_NE(RunHarness("transfer/ftp-get", {"--identity", identity, base + "/report.txt", saved}, &output), 0);
  EXPECT_NE(output.find("is not trusted"), std::string::npos) << output;
  // Giving the option is not enough: a fingerprint that does not match the server's key has to
  // fail as well.
  EXPECT_NE(RunHarness("transfer/ftp-get", {"--hostkey=SHA256:AAAA", "--identity", identity, base + "/report.txt", saved},
                       &output),
            0);

  ASSERT_EQ(RunHarness("transfer/ftp-get", {hostKey, "--identity", identity, base + "/report.txt", saved}, &output), 0)
      << output;
  EXPECT_EQ(ReadFile(saved.toStdString()), "quarterly figures");
  // Sends back the file the retrieve has just saved, which is why that step has to succeed before
  // the test goes on.
  ASSERT_EQ(RunHarness("transfer/ftp-put", {hostKey, "--identity", identity, saved, base + "/copy.txt"}, &output), 0)
      << output;
  EXPECT_EQ(ReadFile(server.Root() + "/copy.txt"), "quarterly figures");
  ASSERT_EQ(RunHarness("transfer/ftp-ls", {hostKey, "--identity", identity, base + "/"}, &output), 0) << output;
  // "quarterly figures" is 17 bytes long, so both the original and the copy are listed with size
  // 17.
  EXPECT_NE(output.find("report.txt\t17\tfile"), std::string::npos) << output;
  EXPECT_NE(output.find("copy.txt\t17\tfile"), std::string::npos) << output;
  // Trusted for the run only: known_hosts is as it was.
  EXPECT_EQ(ReadFile(knownHosts), "");
}

}  // namespace
