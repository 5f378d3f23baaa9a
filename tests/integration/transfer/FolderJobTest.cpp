// Folder trees retrieved, sent and deleted by transfer jobs over connections of their own,
// against pyftpdlib and vsftpd, and a listing that names paths instead of names.

#include "ftp/engine/job/TransferJob.h"
#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/integration/transfer/RealServers.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/LoopHelpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>

namespace transfer_tests {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class JobWatch final : public CJobObserver, public CJobPrompter {
 public:
  void JobProgressed(const JobProgress& progress) override {
    last = progress;
    if (onProgress) onProgress(progress);
  }
  void JobFinished(const JobOutcome& finished) override { outcome = finished; }
  ConflictAnswer AskConflict(const ConflictQuestion& question) override {
    conflicts.push_back(question);
    if (answers.empty()) return {ConflictChoice::Skip, false};
    const ConflictAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool ConfirmDelete(int64_t files, int64_t folders) override {
    deleteQuestion = {files, folders};
    return confirmDelete;
  }

  std::optional<JobOutcome> outcome;
  JobProgress last;
  std::function<void(const JobProgress&)> onProgress;
  std::deque<ConflictAnswer> answers;
  std::vector<ConflictQuestion> conflicts;
  std::optional<std::pair<int64_t, int64_t>> deleteQuestion;
  bool confirmDelete = true;
};

// Every regular file and folder under `root` by relative path: a file's content, "/" for a
// folder, "->" and the target for a link.
std::map<std::string, std::string> TreeOf(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = fs::relative(it->path(), root).string();
    if (it->is_symlink()) {
      tree[relative] = "->" + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      tree[relative] = "/";
    } else {
      tree[relative] = ReadFile(it->path().string());
    }
  }
  return tree;
}

std::map<std::string, std::string> WithoutLinks(std::map<std::string, std::string> tree) {
  std::erase_if(tree, [](const auto& item) { return item.second.rfind("->", 0) == 0; });
  return tree;
}

// Three levels, blanks in names, an empty folder and a link to a file outside the tree.
void MakeTree(const std::string& root) {
  fs::create_directories(root + "/level one/level two/level three");
  fs::create_directories(root + "/empty folder");
  WriteFile(root + "/top file.txt", "top\r\nline\n");
  WriteFile(root + "/level one/a b.bin", MixedBytes(70000, 3));
  WriteFile(root + "/level one/level two/zero", "");
  WriteFile(root + "/level one/level two/level three/deep file", MixedBytes(5000, 9));
  fs::create_symlink("/etc/hostname", root + "/level one/outside link");
}

class FolderJob : public ::testing::TestWithParam<ServerKind> {
 protected:
  FolderJob() : server_(GetParam()) {}

  void SetUp() override {
    std::string error;
    if (!server_.Start(error)) GTEST_SKIP() << error;
    site_.hostName = "127.0.0.1";
    site_.port = server_.Port();
    site_.anonymous = true;
    site_.anonymousPassword = "tester@example.org";
    site_.passiveMode = true;
  }

  JobOutcome Run(JobRequest request, std::function<void(job::CTransferJob&)> during = {}) {
    watch_.outcome.reset();
    job::CTransferJob job(std::move(request), site_, log_, watch_, &watch_);
    if (during) watch_.onProgress = [&](const JobProgress&) { during(job); };
    job.Start();
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return watch_.outcome.has_value(); }, std::chrono::seconds(60)))
        << log_.Text();
    watch_.onProgress = nullptr;
    return watch_.outcome.value_or(JobOutcome{});
  }

  RealServer server_;
  SiteSettings site_;
  test_doubles::RecordingLogSink log_;
  JobWatch watch_;
  test_servers::TemporaryFolder local_;
};

TEST_P(FolderJob, TreeGoesUpAndComesBackByteForByte) {
  const std::string original = local_.Path() + "/original";
  MakeTree(original + "/my tree");
  for (int connections : {1, 4}) {
    SCOPED_TRACE(connections);
    const std::string remoteName = "sent " + std::to_string(connections);
    JobRequest send;
    send.kind = JobKind::Send;
    send.remoteFolder = server_.Remote(remoteName);
    send.localPaths = {original + "/my tree"};
    send.type = 1;
    send.connections = connections;
    // The folder the tree goes into exists on the server.
    fs::create_directories(server_.OnDisk(remoteName));
    // vsftpd's sessions run as another user, who must be able to write there.
    fs::permissions(server_.OnDisk(remoteName), fs::perms::all);
    const JobOutcome sent = Run(send);
    EXPECT_FALSE(sent.failed);
    EXPECT_EQ(sent.filesDone, 4);
    EXPECT_EQ(sent.problems, 1) << "the link is named and skipped";
    EXPECT_THAT(log_.Text(), HasSubstr("outside link: a link, not sent"));
    EXPECT_EQ(TreeOf(server_.OnDisk(remoteName + "/my tree")), WithoutLinks(TreeOf(original + "/my tree")));

    const std::string back = local_.Path() + "/back " + std::to_string(connections);
    fs::create_directories(back);
    JobRequest retrieve;
    retrieve.kind = JobKind::Retrieve;
    retrieve.remoteFolder = server_.Remote(remoteName);
    retrieve.remoteItems = {{"my tree", true, 0}};
    retrieve.localFolder = back;
    retrieve.type = 1;
    retrieve.connections = connections;
    const JobOutcome retrieved = Run(retrieve);
    EXPECT_FALSE(retrieved.failed);
    EXPECT_EQ(retrieved.filesDone, 4);
    EXPECT_EQ(retrieved.problems, 0);
    EXPECT_EQ(TreeOf(back + "/my tree"), WithoutLinks(TreeOf(original + "/my tree")));
  }
}

TEST_P(FolderJob, ServerLinkIsNamedAndNotFollowed) {
  MakeTree(server_.OnDisk("tree"));
  JobRequest retrieve;
  retrieve.remoteFolder = server_.RemoteFolder();
  retrieve.remoteItems = {{"tree", true, 0}};
  retrieve.localFolder = local_.Path();
  retrieve.type = 1;
  const JobOutcome outcome = Run(retrieve);
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(TreeOf(local_.Path() + "/tree"), WithoutLinks(TreeOf(server_.OnDisk("tree"))));
  EXPECT_THAT(log_.Text(), HasSubstr("outside link is a link to /etc/hostname; not followed"));
}

TEST_P(FolderJob, DeletesTreeAfterOneQuestion) {
  MakeTree(server_.OnDisk("doomed"));
  // pyftpdlib refuses to touch a link that leads out of its root; this one stays inside.
  fs::remove(server_.OnDisk("doomed/level one/outside link"));
  fs::create_symlink("a b.bin", server_.OnDisk("doomed/level one/inside link"));
  WriteFile(server_.OnDisk("kept"), "stays");
  // vsftpd's sessions run as another user, who must be able to empty these folders.
  for (const auto& entry : fs::recursive_directory_iterator(server_.OnDisk("doomed"))) {
    if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), fs::perms::all);
  }
  fs::permissions(server_.OnDisk("doomed"), fs::perms::all);
  JobRequest removal;
  removal.kind = JobKind::Delete;
  removal.remoteFolder = server_.RemoteFolder();
  removal.remoteItems = {{"doomed", true, 0}};
  removal.connections = 3;
  watch_.confirmDelete = false;
  EXPECT_TRUE(Run(removal).cancelled);
  ASSERT_TRUE(watch_.deleteQuestion);
  // Four files and the link; the tree's own folder, three below it and the empty one.
  EXPECT_EQ(watch_.deleteQuestion->first, 5);
  EXPECT_EQ(watch_.deleteQuestion->second, 5);
  EXPECT_TRUE(fs::exists(server_.OnDisk("doomed/level one/a b.bin")));

  watch_.confirmDelete = true;
  const JobOutcome outcome = Run(removal);
  EXPECT_FALSE(outcome.failed) << log_.Text();
  EXPECT_THAT(outcome.left, IsEmpty());
  EXPECT_FALSE(fs::exists(fs::symlink_status(server_.OnDisk("doomed"))));
  EXPECT_EQ(ReadFile(server_.OnDisk("kept")), "stays");
}

TEST_P(FolderJob, CancelLeavesNoFileThatLooksWhole) {
  fs::create_directories(server_.OnDisk("many"));
  std::map<std::string, std::string> contents;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "file" + std::to_string(i);
    contents[name] = MixedBytes(2000000, i + 1);
    WriteFile(server_.OnDisk("many/" + name), contents[name]);
  }
  JobRequest retrieve;
  retrieve.remoteFolder = server_.RemoteFolder();
  retrieve.remoteItems = {{"many", true, 0}};
  retrieve.localFolder = local_.Path();
  retrieve.type = 1;
  retrieve.connections = 4;
  bool asked = false;
  const JobOutcome outcome = Run(retrieve, [&](job::CTransferJob& job) {
    if (!asked && job.Progress().bytesDone > 0) {
      asked = true;
      job.Cancel();
    }
  });
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_LT(outcome.filesDone, 40);
  // Whatever has the name of a remote file is that file whole; anything else is hidden.
  testing_support::RunLoopFor(std::chrono::milliseconds(100));
  for (const auto& entry : fs::directory_iterator(local_.Path() + "/many")) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.') continue;
    ASSERT_TRUE(contents.count(name)) << name;
    EXPECT_EQ(ReadFile(entry.path().string()), contents[name]) << name;
  }
}

TEST_P(FolderJob, ExistingLocalFilesAreAskedAboutOneByOne) {
  site_.askFeatures = true;  // resuming needs the server's SIZE and REST STREAM
  const std::string whole = MixedBytes(50000, 4);
  for (const char* name : {"kept", "resumed", "replaced", "also replaced"}) WriteFile(server_.OnDisk(name), whole);
  WriteFile(local_.Path() + "/kept", "mine");
  WriteFile(local_.Path() + "/resumed", whole.substr(0, 20000));
  WriteFile(local_.Path() + "/replaced", "old");
  WriteFile(local_.Path() + "/also replaced", "older");
  watch_.answers = {{ConflictChoice::Skip, false}, {ConflictChoice::Resume, false}, {ConflictChoice::Replace, true}};
  JobRequest retrieve;
  retrieve.remoteFolder = server_.RemoteFolder();
  retrieve.remoteItems = {{"kept", false, 50000}, {"resumed", false, 50000}, {"replaced", false, 50000},
                          {"also replaced", false, 50000}};
  retrieve.localFolder = local_.Path();
  retrieve.type = 1;
  retrieve.connections = 1;
  const JobOutcome outcome = Run(retrieve);
  EXPECT_EQ(outcome.filesDone, 3);
  ASSERT_EQ(watch_.conflicts.size(), 3u) << "the answer for all covers the last file";
  EXPECT_TRUE(watch_.conflicts[1].canResume);
  EXPECT_EQ(watch_.conflicts[1].localSize, 20000);
  EXPECT_EQ(ReadFile(local_.Path() + "/kept"), "mine");
  for (const char* name : {"resumed", "replaced", "also replaced"}) EXPECT_EQ(ReadFile(local_.Path() + "/" + name), whole) << name;
  EXPECT_THAT(log_.Text(), HasSubstr("kept exists; skipped"));
}

INSTANTIATE_TEST_SUITE_P(Servers, FolderJob, ::testing::Values(ServerKind::Pyftpdlib, ServerKind::Vsftpd),
                         [](const auto& info) { return ServerName(info.param); });

TEST(FolderJobLimits, ServerTakingTwoLoginsServesWithTwo) {
  test_servers::PyftpdlibServer::Options options;
  options.maxConnectionsPerAddress = 2;
  test_servers::PyftpdlibServer server(options);
  if (!server.Start()) GTEST_SKIP() << server.Error();
  for (int i = 0; i < 30; ++i) WriteFile(server.Root() + "/f" + std::to_string(i), "content " + std::to_string(i));
  test_servers::TemporaryFolder local;
  SiteSettings site;
  site.hostName = "127.0.0.1";
  site.port = server.Port();
  site.anonymous = true;
  site.passiveMode = true;
  site.anonymousPassword = "tester@example.org";
  test_doubles::RecordingLogSink log;
  JobWatch watch;
  JobRequest retrieve;
  retrieve.remoteFolder = "/";
  for (int i = 0; i < 30; ++i) retrieve.remoteItems.push_back({"f" + std::to_string(i), false, 0});
  retrieve.localFolder = local.Path();
  retrieve.connections = 4;
  job::CTransferJob job(retrieve, site, log, watch, &watch);
  job.SetVerbose(true);
  job.Start();
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return watch.outcome.has_value(); }, std::chrono::seconds(30)))
      << log.Text();
  EXPECT_FALSE(watch.outcome->failed);
  EXPECT_EQ(watch.outcome->filesDone, 30);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(ReadFile(local.Path() + "/f" + std::to_string(i)), "content " + std::to_string(i));
  const std::string text = log.Text();
  EXPECT_THAT(text, HasSubstr("the transfer goes on with 2 connections"));
  EXPECT_EQ(text.find("goes on with"), text.rfind("goes on with")) << "said once";
}

TEST(FolderJobNames, ListingOfPathsWritesNothingOutside) {
  using namespace test_servers;
  const std::string listing =
      "drwxr-xr-x 2 ftp ftp 0 Jan 01 2024 ..\r\n"
      "-rw-r--r-- 1 ftp ftp 5 Jan 01 2024 /etc/passwd\r\n"
      "-rw-r--r-- 1 ftp ftp 5 Jan 01 2024 a/b\r\n"
      "drwxr-xr-x 2 ftp ftp 0 Jan 01 2024 ../up\r\n";
  ScriptedFtpServer server({Reply("220 ready"), Expect("USER anonymous"), Reply("230 in"), Expect("PWD"),
                            Reply("257 \"/\""), Expect("CWD /x"), Reply("250 ok"), Expect("PWD"), Reply("257 \"/x\""),
                            Expect("PASV"), OpenPassive(), Reply("227 Entering Passive Mode ({pasv})."), AcceptData(),
                            Expect("LIST"), Reply("150 listing"), SendData(listing), CloseData(), Reply("226 done"),
                            Expect("QUIT"), Reply("221 bye"), Close()});
  ASSERT_NE(server.Port(), 0);
  test_servers::TemporaryFolder outer;
  const std::string down = outer.Path() + "/down";
  fs::create_directories(down);
  SiteSettings site;
  site.hostName = "127.0.0.1";
  site.port = server.Port();
  site.passiveMode = true;
  test_doubles::RecordingLogSink log;
  JobWatch watch;
  JobRequest retrieve;
  retrieve.remoteFolder = "/";
  retrieve.remoteItems = {{"x", true, 0}};
  retrieve.localFolder = down;
  job::CTransferJob job(retrieve, site, log, watch, &watch);
  job.Start();
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return watch.outcome.has_value() && server.Finished(); }));
  EXPECT_THAT(server.Failures(), IsEmpty()) << log.Text();
  // ".." is no entry at all to the parser; the others are refused one by one.
  EXPECT_EQ(watch.outcome->problems, 3);
  EXPECT_EQ(TreeOf(outer.Path()), (std::map<std::string, std::string>{{"down", "/"}, {"down/x", "/"}}));
  for (const char* name : {"\"/etc/passwd\"", "\"a/b\"", "\"../up\""}) {
    EXPECT_THAT(log.Text(), HasSubstr(std::string("Refused the listed name ") + name));
  }
}

}  // namespace
}  // namespace transfer_tests
