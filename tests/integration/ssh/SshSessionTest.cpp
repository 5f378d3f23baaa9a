#include "platform/ssh/SshSession.h"
#include "tests/fixtures/RealSshServer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using platform::AuthOutcome;
using platform::HostKeyInfo;
using platform::HostKeyState;
using platform::RemoteEntry;
using platform::RemoteType;
using platform::SftpClient;
using platform::SftpStatus;
using platform::SshSession;

// Runs one job on the session's worker and waits on the loop for its result.
template <typename Result>
Result RunJob(SshSession& session, std::function<Result(SftpClient&)> job) {
  std::optional<Result> result;
  session.Run<Result>(std::move(job), [&](Result value) { result = std::move(value); });
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return result.has_value(); }, std::chrono::seconds(60)));
  return result.value_or(Result{});
}

class SshSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Start()) GTEST_SKIP() << "no SSH server here: " << server_.Error();
    knownHosts_ = server_.Root() + "/../known_hosts";
  }

  platform::SshConnectOptions Options() const {
    platform::SshConnectOptions options;
    options.host = "127.0.0.1";
    options.port = server_.Port();
    options.user = server_.User();
    options.knownHostsPath = knownHosts_;
    options.onlyThisKnownHostsFile = true;
    return options;
  }

  HostKeyInfo Connect(SshSession& session) {
    return RunJob<HostKeyInfo>(session, [options = Options()](SftpClient& client) {
      HostKeyInfo key;
      std::string error;
      if (!client.Connect(options, key, error)) key.state = HostKeyState::Error;
      return key;
    });
  }

  // Connected, logged in by key and with the SFTP channel open.
  void Open(SshSession& session) {
    ASSERT_NE(Connect(session).state, HostKeyState::Error);
    const bool ready = RunJob<bool>(session, [identity = server_.IdentityPath()](SftpClient& client) {
      std::string error;
      return client.AuthenticateWithKeyFile(identity, "") == AuthOutcome::Accepted && client.StartSftp(error);
    });
    ASSERT_TRUE(ready);
  }

  std::string Remote(const std::string& name) const { return server_.Root() + "/" + name; }

  void PlaceFile(const std::string& name, const std::string& bytes) {
    WriteWhole(Remote(name), bytes);
    server_.HandOver(Remote(name));
  }

  test_servers::SshServer server_;
  std::string knownHosts_;
};

TEST_F(SshSessionTest, HostKeyIsJudgedByTheKnownHostsFile) {
  struct Case {
    const char* what;
    std::function<std::string(const test_servers::SshServer&)> lines;
    bool hash;
    HostKeyState expected;
  };
  const Case cases[] = {
      {"no entry", [](const auto&) { return std::string("[127.0.0.1]:1 ssh-ed25519 AAAA\n"); }, false,
       HostKeyState::Unknown},
      {"plain entry", [](const auto& s) { return s.KnownHostsLine() + "\n"; }, false, HostKeyState::Known},
      {"hashed entry", [](const auto& s) { return s.KnownHostsLine() + "\n"; }, true, HostKeyState::Known},
      {"another key on file", [](const auto& s) { return s.OtherKeyLine() + "\n"; }, false, HostKeyState::Changed},
      {"another key, hashed", [](const auto& s) { return s.OtherKeyLine() + "\n"; }, true, HostKeyState::Changed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWhole(knownHosts_, c.lines(server_));
    if (c.hash) {
      const std::string command = "/usr/bin/ssh-keygen -q -H -f " + knownHosts_ + " >/dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0);
      ASSERT_EQ(ReadWhole(knownHosts_).rfind("|1|", 0), 0u);
    }
    SshSession session;
    const HostKeyInfo key = Connect(session);
    EXPECT_EQ(key.state, c.expected);
    EXPECT_EQ(key.type, "ED25519");
    EXPECT_EQ(key.fingerprint, server_.HostKeyFingerprint());
  }
}

TEST_F(SshSessionTest, TrustingAKeyAddsItsLineAndTheNextConnectionKnowsIt) {
  {
    SshSession session;
    ASSERT_EQ(Connect(session).state, HostKeyState::Unknown);
    EXPECT_TRUE(RunJob<bool>(session, [](SftpClient& client) {
      std::string error;
      return client.TrustHostKey(error);
    }));
  }
  const std::string file = ReadWhole(knownHosts_);
  EXPECT_NE(file.find("[127.0.0.1]:" + std::to_string(server_.Port())), std::string::npos) << file;
  SshSession again;
  EXPECT_EQ(Connect(again).state, HostKeyState::Known);
}

TEST_F(SshSessionTest, LoginMethods) {
  const std::string protectedKey = server_.Root() + "/../protected_key";
  std::filesystem::copy_file(server_.IdentityPath(), protectedKey);
  const std::string reprotect = "/usr/bin/ssh-keygen -q -p -N 'open sesame' -f " + protectedKey + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(reprotect.c_str()), 0);
  const std::string strangerKey = server_.Root() + "/../other_key";
  struct Case {
    const char* what;
    std::function<AuthOutcome(SftpClient&)> attempt;
    AuthOutcome expected;
    bool needsPassword;
  };
  const std::string password = server_.Password();
  const Case cases[] = {
      {"the authorized key", [&](SftpClient& c) { return c.AuthenticateWithKeyFile(server_.IdentityPath(), ""); },
       AuthOutcome::Accepted, false},
      {"a key the server does not know", [&](SftpClient& c) { return c.AuthenticateWithKeyFile(strangerKey, ""); },
       AuthOutcome::Denied, false},
      {"no such key file", [&](SftpClient& c) { return c.AuthenticateWithKeyFile(strangerKey + ".none", ""); },
       AuthOutcome::NoKey, false},
      {"a protected key without its passphrase",
       [&](SftpClient& c) { return c.AuthenticateWithKeyFile(protectedKey, ""); }, AuthOutcome::NeedsPassphrase, false},
      {"a protected key with a wrong passphrase",
       [&](SftpClient& c) { return c.AuthenticateWithKeyFile(protectedKey, "wrong"); }, AuthOutcome::NeedsPassphrase,
       false},
      {"a protected key with its passphrase",
       [&](SftpClient& c) { return c.AuthenticateWithKeyFile(protectedKey, "open sesame"); }, AuthOutcome::Accepted,
       false},
      {"the password", [&](SftpClient& c) { return c.AuthenticateWithPassword(password); }, AuthOutcome::Accepted,
       true},
      {"a wrong password", [&](SftpClient& c) { return c.AuthenticateWithPassword(password + "x"); },
       AuthOutcome::Denied, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsPassword && password.empty()) {
      std::cout << "[  NOTE    ] password logins need the tests to run as root (" << c.what << ")\n";
      continue;
    }
    SshSession session;
    ASSERT_NE(Connect(session).state, HostKeyState::Error);
    const platform::AuthMethods methods = RunJob<platform::AuthMethods>(session, [](SftpClient& client) {
      return client.OfferedMethods();
    });
    EXPECT_TRUE(methods.publicKey);
    EXPECT_EQ(methods.password, !password.empty());
    EXPECT_EQ(RunJob<AuthOutcome>(session, c.attempt), c.expected);
  }
}

TEST_F(SshSessionTest, ListingShowsFilesFoldersLinksAndRawNames) {
  PlaceFile("plain.txt", "12345");
  ::mkdir(Remote("folder").c_str(), 0750);
  server_.HandOver(Remote("folder"));
  ::symlink("folder", Remote("to-folder").c_str());
  ::symlink("plain.txt", Remote("to-file").c_str());
  const std::string latin1 = std::string("caf\xe9") + ".txt";
  PlaceFile(latin1, "x");
  SshSession session;
  Open(session);
  std::vector<RemoteEntry> entries;
  const SftpStatus status = RunJob<SftpStatus>(session, [&, root = server_.Root()](SftpClient& client) {
    return client.ListFolder(root, entries);
  });
  ASSERT_TRUE(status.ok) << status.message;
  auto find = [&](const std::string& name) -> const RemoteEntry* {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; });
    return it == entries.end() ? nullptr : &*it;
  };
  ASSERT_EQ(entries.size(), 5u);
  ASSERT_NE(find("plain.txt"), nullptr);
  EXPECT_EQ(find("plain.txt")->type, RemoteType::File);
  EXPECT_EQ(find("plain.txt")->size, 5u);
  EXPECT_TRUE(find("plain.txt")->hasModified);
  ASSERT_NE(find("folder"), nullptr);
  EXPECT_EQ(find("folder")->type, RemoteType::Folder);
  EXPECT_EQ(find("folder")->permissions, 0750u);
  ASSERT_NE(find("to-folder"), nullptr);
  EXPECT_EQ(find("to-folder")->type, RemoteType::Link);
  EXPECT_EQ(find("to-folder")->linkTarget, "folder");
  EXPECT_TRUE(find("to-folder")->linkToFolder);
  ASSERT_NE(find("to-file"), nullptr);
  EXPECT_FALSE(find("to-file")->linkToFolder);
  EXPECT_NE(find(latin1), nullptr);
}

TEST_F(SshSessionTest, ItemOperationsChangeTheServersFolder) {
  PlaceFile("doomed.txt", "x");
  SshSession session;
  Open(session);
  const std::string root = server_.Root();
  struct Case {
    const char* what;
    std::function<SftpStatus(SftpClient&)> operation;
    std::function<bool()> holds;
    bool ok;
  };
  struct stat info {};
  const Case cases[] = {
      {"make a folder", [&](SftpClient& c) { return c.MakeFolder(root + "/made"); },
       [&] { return std::filesystem::is_directory(root + "/made"); }, true},
      {"make it again", [&](SftpClient& c) { return c.MakeFolder(root + "/made"); }, [] { return true; }, false},
      {"change a file's permissions", [&](SftpClient& c) { return c.ChangeMode(root + "/doomed.txt", 0640); },
       [&] { return ::stat((root + "/doomed.txt").c_str(), &info) == 0 && (info.st_mode & 07777) == 0640; }, true},
      {"delete a file", [&](SftpClient& c) { return c.Remove(root + "/doomed.txt"); },
       [&] { return !std::filesystem::exists(root + "/doomed.txt"); }, true},
      {"delete a missing file", [&](SftpClient& c) { return c.Remove(root + "/doomed.txt"); }, [] { return true; },
       false},
      {"remove the folder", [&](SftpClient& c) { return c.RemoveFolder(root + "/made"); },
       [&] { return !std::filesystem::exists(root + "/made"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SftpStatus status = RunJob<SftpStatus>(session, c.operation);
    EXPECT_EQ(status.ok, c.ok) << status.message;
    EXPECT_FALSE(status.connectionLost);
    EXPECT_TRUE(c.holds());
  }
}

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 5);
  return bytes;
}

TEST_F(SshSessionTest, DownloadsWholeAndFromAnOffset) {
  const std::string bytes = Pattern(5 * 1024 * 1024 + 123);
  PlaceFile("big.bin", bytes);
  SshSession session;
  Open(session);
  for (const int64_t offset : {int64_t{0}, int64_t{1000}, int64_t{3 * 1024 * 1024 + 5}}) {
    SCOPED_TRACE(offset);
    std::string arrived;
    auto control = std::make_shared<SftpClient::TransferControl>();
    const SftpStatus status = RunJob<SftpStatus>(session, [&, path = Remote("big.bin")](SftpClient& client) {
      return client.Download(path, offset, [&](const char* data, size_t length) {
        arrived.append(data, length);
        return true;
      }, *control);
    });
    ASSERT_TRUE(status.ok) << status.message;
    EXPECT_EQ(control->remoteSize.load(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(control->moved.load(), static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(arrived == bytes.substr(static_cast<size_t>(offset)));
  }
}

TEST_F(SshSessionTest, UploadsWholeAndAppendsFromAnOffset) {
  const std::string bytes = Pattern(3 * 1024 * 1024 + 77);
  SshSession session;
  Open(session);
  for (const int64_t offset : {int64_t{0}, int64_t{2 * 1024 * 1024}}) {
    SCOPED_TRACE(offset);
    size_t position = static_cast<size_t>(offset);
    auto control = std::make_shared<SftpClient::TransferControl>();
    const SftpStatus status = RunJob<SftpStatus>(session, [&, path = Remote("up.bin")](SftpClient& client) {
      return client.Upload(path, offset, [&](char* buffer, size_t capacity) -> int64_t {
        const size_t n = std::min(capacity, bytes.size() - position);
        std::copy_n(bytes.data() + position, n, buffer);
        position += n;
        return static_cast<int64_t>(n);
      }, *control);
    });
    ASSERT_TRUE(status.ok) << status.message;
    EXPECT_TRUE(ReadWhole(Remote("up.bin")) == bytes);
  }
}

TEST_F(SshSessionTest, CancelAndCutOffStopADownloadWithAnError) {
  PlaceFile("big.bin", Pattern(64 * 1024 * 1024));
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "connection cut" : "cancelled");
    SshSession session;
    Open(session);
    auto control = std::make_shared<SftpClient::TransferControl>();
    std::optional<SftpStatus> result;
    int64_t arrived = 0;
    session.Run<SftpStatus>([control, path = Remote("big.bin"), &arrived](SftpClient& client) {
      return client.Download(path, 0, [&arrived](const char*, size_t length) {
        arrived += static_cast<int64_t>(length);
        // Slow enough that the stop lands in the middle.
        ::usleep(200);
        return true;
      }, *control);
    }, [&](SftpStatus status) { result = status; });
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return control->moved.load() > 1024 * 1024; }));
    if (cut) {
      server_.CutSessions();
    } else {
      control->cancel = true;
    }
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return result.has_value(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->cancelled, !cut);
    EXPECT_EQ(result->connectionLost, cut) << result->message;
    EXPECT_LT(arrived, 64 * 1024 * 1024);
  }
}

}  // namespace
