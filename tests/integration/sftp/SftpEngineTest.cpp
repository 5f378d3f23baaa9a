/*
 * Drives the engine's SFTP side against a real SSH server: host key decisions, logins, listings,
 * changes to items, and transfers that are broken off and resumed. The fixture installs the SFTP
 * requests into the session's engine and fills in the site; a test then calls Login and queues
 * requests, each under its own cookie, by which the session tells whether that request succeeded.
 * Results are checked on both sides, since the server's folder is also reachable as a local path.
 * The known_hosts file, the log and the prompter are shared by all logins of a test, so tests
 * reset them where an earlier login would blur the result.
 */
#include "ftp/engine/sftp/SftpRequests.h"
#include "ftp/engine/transfer/LocalFiles.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "tests/fixtures/RealSshServer.h"
#include "tests/fixtures/ScriptedCertificatePrompter.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

using transfer_tests::ReadFile;
using transfer_tests::TransferSession;
using transfer_tests::WriteFile;

class SftpEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Start()) GTEST_SKIP() << "no SSH server here: " << server_.Error();
    // Kept one level above the folder the tests list, so it does not show up among the server's
    // items.
    knownHosts_ = server_.Root() + "/../known_hosts";
    ::setenv("VELMORA_KNOWN_HOSTS", knownHosts_.c_str(), 1);
    // Only the keys a test names: no agent, no key files of whoever runs the tests.
    ::unsetenv("SSH_AUTH_SOCK");
    ::setenv("HOME", (server_.Root() + "/..").c_str(), 1);
    // The server's key is on file from the start, so only the host key test, which rewrites this
    // file, meets an unknown key.
    WriteFile(knownHosts_, server_.KnownHostsLine() + "\n");
    CSftpRequests::Install(session_.engine);
    session_.engine.SetLogSink(&session_.log);
    session_.engine.SetCertificatePrompter(&hostKeys_);
    SiteSettings& site = session_.owner.site;
    site.hostName = "127.0.0.1";
    site.port = server_.Port();
    site.tlsMode = TlsMode::Sftp;
    site.anonymous = false;
    site.userName = server_.User();
    site.identityFile = server_.IdentityPath();
    site.confirmOverwrite = false;
  }

  // Opens the site and waits until the login group is over; true when it left a session.
  bool Login() {
    EXPECT_NE(session_.engine.OpenSite(false, true, kNoCookie), 0);
    // Current() also becomes null after a refused login, so the end of the wait says nothing about
    // success; IsConnected() decides that.
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return session_.engine.Current() == nullptr; }));
    return session_.engine.IsConnected();
  }

  // Queues a request under a fresh cookie and gives the cookie back.
  int32_t Queue(const std::function<int(int32_t)>& request) {
    // Cookies count up from 100 and are not reused within a test, so a result cannot be mistaken
    // for that of an earlier request.
    const int32_t cookie = nextCookie_++;
    EXPECT_NE(request(cookie), 0);
    return cookie;
  }

  std::string Remote(const std::string& name) const { return server_.Root() + "/" + name; }
  void PlaceFile(const std::string& name, const std::string& bytes) {
    WriteFile(Remote(name), bytes);
    server_.HandOver(Remote(name));
  }

  int32_t Retrieve(const std::string& name) {
    return Queue([&](int32_t cookie) {
      transfer::RetrieveRequest request;
      request.remoteNames = CNameList::Of({name});
      request.localNames = CNameList::Of({session_.LocalPath(name)});
      request.cookie = cookie;
      // Nobody answers questions during these transfers, so the request is told not to ask.
      request.noPrompts = true;
      return transfer::Retrieve(session_.engine, std::move(request));
    });
  }

  test_servers::SshServer server_;
  TransferSession session_;
  ScriptedCertificatePrompter hostKeys_;
  std::string knownHosts_;
  int32_t nextCookie_ = 100;
};

TEST_F(SftpEngineTest, AHostKeyNotOnFileIsAskedAboutAndAChangedOneRefused) {
  struct Case {
    const char* what;
    // Puts a different key for this server in known_hosts before the login, so the prompt has to
    // report the key as changed.
    bool otherKeyOnFile;
    std::optional<TrustChoice> answer;  // none: nobody to ask
    bool loggedIn;
    bool lineAdded;
  };
  const Case cases[] = {
      {"refused", false, TrustChoice::Refuse, false, false},
      {"trusted this time", false, TrustChoice::ThisTime, true, false},
      {"trusted always", false, TrustChoice::Always, true, true},
      {"nobody to ask", false, std::nullopt, false, false},
      {"a changed key, even when the answer would trust it", true, TrustChoice::Always, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Kept for the comparison after the login: unless the answer was to trust always, the file
    // must come out exactly as it went in.
    const std::string before = c.otherKeyOnFile ? server_.OtherKeyLine() + "\n" : std::string();
    WriteFile(knownHosts_, before);
    hostKeys_.hostKeysAsked.clear();
    hostKeys_.answers.clear();
    if (c.answer) hostKeys_.answers.push_back(*c.answer);
    // An empty answer means no prompter at all, which must end in a refusal and not in silent
    // trust.
    session_.engine.SetCertificatePrompter(c.answer ? &hostKeys_ : nullptr);
    EXPECT_EQ(Login(), c.loggedIn) << session_.log.Text();
    EXPECT_EQ(session_.engine.IsConnected(), c.loggedIn);
    // The changed key is asked about too, once and with changed set, but even the answer Always
    // does not let that login through.
    if (c.answer) {
      ASSERT_EQ(hostKeys_.hostKeysAsked.size(), 1u);
      const HostKeyPrompt& asked = hostKeys_.hostKeysAsked.front();
      EXPECT_EQ(asked.fingerprint, server_.HostKeyFingerprint());
      EXPECT_EQ(asked.keyType, "ED25519");
      EXPECT_EQ(asked.changed, c.otherKeyOnFile);
    }
    const std::string after = ReadFile(knownHosts_);
    EXPECT_EQ(after.find(server_.KnownHostsLine()) != std::string::npos, c.lineAdded) << after;
    if (!c.lineAdded) {
      EXPECT_EQ(after, before);
    }
    // Ends the session of the cases that logged in, so the next one has to check the host key
    // again.
    session_.engine.Reset(true);
  }
  // Once trusted always, the next login asks nothing.
  WriteFile(knownHosts_, server_.KnownHostsLine() + "\n");
  // With no prompter a question could only end in refusal, as in the fourth case, so this login
  // passes on the file alone.
  session_.engine.SetCertificatePrompter(nullptr);
  EXPECT_TRUE(Login());
}

TEST_F(SftpEngineTest, LogsInByKeyOrByPasswordWithoutLoggingTheSecret) {
  EXPECT_TRUE(Login()) << session_.log.Text();
  EXPECT_NE(session_.log.Text().find("with the key " + server_.IdentityPath()), std::string::npos);
  session_.engine.Reset(true);
  // The key login has been checked by now; the skip drops only the password part.
  if (server_.Password().empty()) GTEST_SKIP() << "password logins need the tests to run as root";
  // No key: the password the site keeps, then, refused, the one the user types.
  test_doubles::ScriptedLoginPrompter prompter;
  PasswordPrompt answer;
  answer.password = server_.Password();
  prompter.passwordAnswers.push_back(answer);
  session_.engine.SetPrompter(&prompter);
  // Without a key the engine falls back to passwords: the wrong one from the site is tried first,
  // and its refusal leads to the single prompt counted below.
  session_.owner.site.identityFile.clear();
  session_.owner.site.password = "not the password";
  // Cleared so that the searches below see only the text of the password login.
  session_.log.Clear();
  EXPECT_TRUE(Login()) << session_.log.Text();
  EXPECT_EQ(prompter.passwordPromptsShown.size(), 1u);
  const std::string log = session_.log.Text();
  EXPECT_NE(log.find("The server refused a password"), std::string::npos) << log;
  EXPECT_EQ(log.find(server_.Password()), std::string::npos);
  EXPECT_EQ(log.find("not the password"), std::string::npos);
}

TEST_F(SftpEngineTest, ListsRetrievesSendsAndChangesItems) {
  PlaceFile("plain.txt", "hello");
  ::mkdir(Remote("folder").c_str(), 0755);
  server_.HandOver(Remote("folder"));
  ::symlink("folder", Remote("to-folder").c_str());
  // The byte E9 followed by a dot is not valid UTF-8, so this name survives the listing and the
  // retrieve only if names are passed on as raw bytes.
  PlaceFile(std::string("caf\xe9.txt"), "raw");
  ASSERT_TRUE(Login()) << session_.log.Text();
  ASSERT_TRUE(session_.Succeeded(Queue([&](int32_t c) { return session_.engine.ListFolder(std::nullopt, c); })));
  const std::string& listing = session_.owner.listing;
  EXPECT_NE(listing.find("type=file;size=5;"), std::string::npos) << listing;
  EXPECT_NE(listing.find("UNIX.mode=0755; folder\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("type=OS.unix=slink:folder;"), std::string::npos) << listing;
  EXPECT_NE(listing.find(std::string(" caf\xe9.txt\r\n")), std::string::npos) << listing;

  EXPECT_TRUE(session_.Succeeded(Retrieve("plain.txt")));
  EXPECT_EQ(ReadFile(session_.LocalPath("plain.txt")), "hello");
  EXPECT_TRUE(session_.Succeeded(Retrieve(std::string("caf\xe9.txt"))));
  EXPECT_EQ(ReadFile(session_.LocalPath(std::string("caf\xe9.txt"))), "raw");

  // 716800 bytes are more than one SFTP write carries, so the file has to be sent in pieces and
  // put together in the right order.
  WriteFile(session_.LocalPath("sent.bin"), transfer_tests::MixedBytes(700 * 1024));
  EXPECT_TRUE(session_.Succeeded(Queue([&](int32_t c) {
    return transfer::Store(session_.engine, CNameList::Of({session_.LocalPath("sent.bin")}), std::nullopt, false, c,
                           transfer::kSiteDefaultType);
  })));
  EXPECT_EQ(ReadFile(Remote("sent.bin")), transfer_tests::MixedBytes(700 * 1024));

  // request is queued, succeeds is the result expected of it, and holds checks the state
  // afterwards, on the server's disk or in the engine.
  struct Step {
    const char* what;
    std::function<int(int32_t)> request;
    bool succeeds;
    std::function<bool()> holds;
  };
  CFtpEngine& engine = session_.engine;
  struct stat info {};
  // The steps build on each other and must stay in order: "made" is created, entered and left
  // before it is removed, and sent.bin comes from the store above. Listing a plain file counts as
  // a success but leaves the current folder at "made". Of the SITE commands tried, CHMOD works and
  // IDLE fails.
  const Step steps[] = {
      {"make a folder", [&](int32_t c) { return engine.MakeFolders(CNameList::Of({"made"}), std::nullopt, true, c); },
       true, [&] { return std::filesystem::is_directory(Remote("made")); }},
      {"enter it", [&](int32_t c) { return engine.ListFolder(Remote("made"), c); }, true,
       [&] { return engine.IsCurrentFolder(Remote("made")); }},
      {"a file is no folder to enter",
       [&](int32_t c) { return engine.ListFolder(Remote("plain.txt"), c); }, true,
       [&] { return engine.IsCurrentFolder(Remote("made")); }},
      {"back up", [&](int32_t c) { return engine.ListFolder(server_.Root(), c); }, true,
       [&] { return engine.IsCurrentFolder(server_.Root()); }},
      {"permissions", [&](int32_t c) { return engine.SiteCommand("CHMOD 640 sent.bin", false, c); }, true,
       [&] { return ::stat(Remote("sent.bin").c_str(), &info) == 0 && (info.st_mode & 0777) == 0640; }},
      {"other SITE commands", [&](int32_t c) { return engine.SiteCommand("IDLE 60", false, c); }, false,
       [] { return true; }},
      {"delete", [&](int32_t c) { return engine.Delete(CNameList::Of({"sent.bin"}), std::nullopt, true, c); }, true,
       [&] { return !std::filesystem::exists(Remote("sent.bin")); }},
      {"remove the folder",
       [&](int32_t c) { return engine.RemoveFolders(CNameList::Of({"made"}), std::nullopt, true, c); }, true,
       [&] { return !std::filesystem::exists(Remote("made")); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(session_.Succeeded(Queue(step.request)), step.succeeds) << session_.log.Text();
    EXPECT_TRUE(step.holds());
  }
}

TEST_F(SftpEngineTest, AStoppedOrCutOffRetrieveKeepsOnlyThePartialFileAndTheNextOneResumes) {
  // 96 MB leave plenty to transfer after the 4 MB mark, so the stop or the cut falls well before
  // the end.
  const std::string bytes = transfer_tests::MixedBytes(96 * 1024 * 1024);
  PlaceFile("big.bin", bytes);
  ASSERT_TRUE(Login());
  const std::string partial = session_.LocalPath(".big.bin.part");
  // The partial file of the first pass is not removed, so the second pass already starts with it
  // in place.
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut off" : "stopped");
    bool stopped = false;
    session_.owner.onProgress = [&](const transfer_tests::ProgressReport& report) {
      // Returning 0 lets the transfer go on and 1 stops it. stopped makes this act once per pass,
      // as reports may still arrive after the connections were cut.
      if (stopped || report.bytesSoFar < 4 * 1024 * 1024) return 0;
      stopped = true;
      if (!cut) return 1;
      server_.CutSessions();
      return 0;
    };
    const int32_t cookie = Retrieve("big.bin");
    EXPECT_FALSE(session_.Succeeded(cookie, std::chrono::seconds(60))) << session_.log.Text();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(std::filesystem::exists(session_.LocalPath("big.bin")));
    // The worker may still be finishing its last piece of the stopped transfer.
    testing_support::RunLoopFor(std::chrono::milliseconds(300));
    const auto kept = transfer::CLocalFileSink::PartialSize(session_.LocalPath("big.bin"));
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, static_cast<int64_t>(bytes.size()));
    // The count runs over both passes: a stop by the user adds nothing, the cut adds one.
    EXPECT_EQ(session_.owner.connectionsLost, cut ? 1 : 0);
    if (cut) {
      // A stopped transfer leaves the session usable, while a cut one needs a new login before the
      // next retrieve.
      session_.engine.Reset(true);
      ASSERT_TRUE(Login());
    }
  }
  // The partial file is continued from its length, not fetched again: its own bytes stay.
  const auto kept = transfer::CLocalFileSink::PartialSize(session_.LocalPath("big.bin"));
  // The X bytes mark the old part without changing its length. With 5000000 bytes kept, the
  // finished file must start with 5000000 X and end with the last 95663296 bytes of the original;
  // a fetch from the start would wipe out the X.
  WriteFile(partial, std::string(static_cast<size_t>(kept), 'X'));
  // The callback refers to stopped, a variable of the loop body that is gone by now, so it must be
  // removed before another transfer reports progress.
  session_.owner.onProgress = nullptr;
  session_.owner.progress.clear();
  ASSERT_TRUE(session_.Succeeded(Retrieve("big.bin"), std::chrono::seconds(60))) << session_.log.Text();
  // Its progress counts the whole file, from the part that was there.
  ASSERT_FALSE(session_.owner.progress.empty());
  EXPECT_GE(session_.owner.progress.front().bytesSoFar, kept);
  EXPECT_EQ(session_.owner.progress.back().bytesSoFar, static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(session_.owner.progress.back().expectedSize, static_cast<int64_t>(bytes.size()));
  const std::string arrived = ReadFile(session_.LocalPath("big.bin"));
  ASSERT_EQ(arrived.size(), bytes.size());
  // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of data.
  EXPECT_TRUE(arrived.substr(0, static_cast<size_t>(kept)) == std::string(static_cast<size_t>(kept), 'X'));
  EXPECT_TRUE(arrived.substr(static_cast<size_t>(kept)) == bytes.substr(static_cast<size_t>(kept)));
  EXPECT_FALSE(std::filesystem::exists(partial));
}

}  // namespace
