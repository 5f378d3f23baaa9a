// The questions a retrieve asks before each file, sending whole folders, and the
// command-line harnesses' exit codes, against pyftpdlib.

#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/transfer/ImageFeedHook.h"
#include "ftp/engine/transfer/TransferPrompter.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "tests/integration/transfer/Harnesses.h"
#include "tests/integration/transfer/RealServers.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/LoopHelpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>

namespace transfer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the user: answers come from queues filled by the test, and each question is
// recorded so that a test can check both the wording and the count. An empty queue answers No or
// Cancel, so an unexpected question neither blocks the test nor lets a file be replaced.
class ScriptedPrompter final : public CTransferPrompter {
 public:
  // The question is stored before the queue is looked at, so one that no answer was scripted for
  // still shows up in `questions`. The second argument has no influence on the answer.
  bool AskYesNo(const std::string& text, bool) override {
    questions.push_back(text);
    if (yesNo.empty()) return false;
    const bool answer = yesNo.front();
    yesNo.pop_front();
    return answer;
  }
  // A scripted nullopt and an exhausted queue both come back as Cancel; the size of `saveAsShown`
  // tells the two apart.
  std::optional<std::string> AskSaveAs(const std::string& proposedName, const std::string& folder) override {
    saveAsShown.emplace_back(proposedName, folder);
    if (saveAs.empty()) return std::nullopt;
    auto answer = saveAs.front();
    saveAs.pop_front();
    return answer;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  std::deque<bool> yesNo;
  std::deque<std::optional<std::string>> saveAs;
  std::vector<std::string> questions;
  std::vector<std::pair<std::string, std::string>> saveAsShown;
  std::vector<std::string> messages;
};

// The server holds a, b and c with the contents "new a", "new b" and "new c", while tests give
// local files other contents. Reading a local file therefore shows whether it was replaced, kept
// or newly made.
class PromptsAndFolders : public ::testing::Test {
 protected:
  PromptsAndFolders() : server_(ServerKind::Pyftpdlib) {}

  void SetUp() override {
    std::string error;
    // A skip in SetUp also keeps the test body from running, so a machine without the server
    // reports a skip with its reason and not a failure.
    if (!server_.Start(error)) GTEST_SKIP() << error;
    for (const char* name : {"a", "b", "c"}) WriteFile(server_.OnDisk(name), std::string("new ") + name);
    ASSERT_TRUE(session_.Login(server_.Port())) << session_.log.Text();
  }

  // Asks for the three server files in one command, so one cookie covers them and a single outcome
  // is reported. Without `local` the engine derives the local names itself. The request holds a
  // plain pointer to `prompter_`, and tests that expect questions fill its queues before calling
  // this.
  void Retrieve(int32_t cookie, std::optional<CNameList> local = std::nullopt, bool noPrompts = false) {
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of({"a", "b", "c"});
    request.localNames = std::move(local);
    request.cookie = cookie;
    request.noPrompts = noPrompts;
    request.prompter = &prompter_;
    transfer::Retrieve(session_.engine, std::move(request));
  }

  // The whole text is compared, path and line break included, so a change to the engine's wording
  // has to be repeated here.
  std::string Replace(const std::string& name) {
    return "The file " + session_.LocalPath(name) + " already exists.\nReplace?";
  }

  RealServer server_;
  TransferSession session_;
  ScriptedPrompter prompter_;
};

// Two answers serve three files because c does not exist locally and so raises no question. The No
// for a keeps "old a", the Yes for b lets "new b" in, and the two finished files are b and c.
TEST_F(PromptsAndFolders, ExistingFilesAreReplacedOnlyWhenTheUserSaysYes) {
  session_.owner.site.confirmOverwrite = true;
  WriteFile(session_.LocalPath("a"), "old a");
  WriteFile(session_.LocalPath("b"), "old b");
  prompter_.yesNo = {false, true};
  Retrieve(1);
  ASSERT_TRUE(session_.Succeeded(1)) << session_.log.Text();
  EXPECT_THAT(prompter_.questions, ElementsAre(Replace("a"), Replace("b")));
  EXPECT_EQ(ReadFile(session_.LocalPath("a")), "old a");
  EXPECT_EQ(ReadFile(session_.LocalPath("b")), "new b");
  EXPECT_EQ(ReadFile(session_.LocalPath("c")), "new c");
  EXPECT_EQ(session_.owner.filesDone.size(), 2u);
}

TEST_F(PromptsAndFolders, NoForEveryFileTransfersNothing) {
  session_.owner.site.confirmOverwrite = true;
  for (const char* name : {"a", "b", "c"}) WriteFile(session_.LocalPath(name), "old");
  prompter_.yesNo = {false, false, false};
  Retrieve(2);
  ASSERT_TRUE(session_.Succeeded(2));
  EXPECT_EQ(prompter_.questions.size(), 3u);
  EXPECT_THAT(session_.owner.filesDone, IsEmpty());
  // The answer has to be known before the transfer command goes out: with No for the three files,
  // the log may not contain a single RETR.
  EXPECT_EQ(session_.log.Text().find("RETR"), std::string::npos);
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(ReadFile(session_.LocalPath(name)), "old");
  // The owner still hears that the command's transfers ended: a dialog or a waiting drag
  // source is let go on it.
  ASSERT_EQ(session_.owner.events.size(), 1u);
  EXPECT_FALSE(session_.owner.events[0].start);
  EXPECT_EQ(session_.owner.events[0].cookie, 2);
}

// Both confirmations are switched on in the site, so the request's own flag has to outrank both of
// them. The existing a is then replaced without a question.
TEST_F(PromptsAndFolders, NoPromptsAsksNothing) {
  session_.owner.site.confirmOverwrite = true;
  session_.owner.site.confirmFileNameWhenSaving = true;
  WriteFile(session_.LocalPath("a"), "old a");
  Retrieve(3, std::nullopt, true);
  ASSERT_TRUE(session_.Succeeded(3));
  EXPECT_THAT(prompter_.questions, IsEmpty());
  EXPECT_THAT(prompter_.saveAsShown, IsEmpty());
  EXPECT_EQ(ReadFile(session_.LocalPath("a")), "new a");
}

// The name is asked for four times for three files: a twice, because its first choice was refused,
// then b and c. That is why index 2 of `saveAsShown` is b. One Yes/No answer is enough, since
// "taken" is the one chosen name that already exists.
TEST_F(PromptsAndFolders, SaveAsChoosesTheNameAndCancelSkipsTheFile) {
  session_.owner.site.confirmFileNameWhenSaving = true;
  session_.owner.site.confirmOverwrite = true;
  const std::string taken = session_.LocalPath("taken");
  WriteFile(taken, "keep");
  // a: first a taken name (No to replacing it), then a free one; b: Cancel; c: its own name.
  prompter_.saveAs = {taken, session_.LocalPath("renamed-a"), std::nullopt, session_.LocalPath("c")};
  prompter_.yesNo = {false};
  Retrieve(4);
  ASSERT_TRUE(session_.Succeeded(4)) << session_.log.Text();
  ASSERT_EQ(prompter_.saveAsShown.size(), 4u);
  EXPECT_EQ(prompter_.saveAsShown[0], std::pair(std::string("a"), session_.LocalFolder()));
  EXPECT_EQ(prompter_.saveAsShown[2].first, "b");
  EXPECT_EQ(prompter_.questions.size(), 1u);
  EXPECT_EQ(ReadFile(taken), "keep");
  EXPECT_EQ(ReadFile(session_.LocalPath("renamed-a")), "new a");
  EXPECT_EQ(ReadFile(session_.LocalPath("c")), "new c");
  EXPECT_THAT(session_.LocalNames(), ElementsAre("c", "renamed-a", "taken"));
}

// Only the first target lies in a folder that does not exist; b and c could be written. That none
// of them arrives shows that this failure ends the whole command, unlike a No or a Cancel, which
// skips one file.
TEST_F(PromptsAndFolders, UnwritableTargetIsToldAndEndsTheCommand) {
  CNameList local = CNameList::Of({session_.LocalPath("no-such-folder/a"), session_.LocalPath("b"),
                                   session_.LocalPath("c")});
  Retrieve(5, std::move(local));
  EXPECT_TRUE(session_.Failed(5));
  EXPECT_THAT(prompter_.messages, ElementsAre("Unable to open a file.\nThe file transfer will be cancelled."));
  EXPECT_THAT(session_.LocalNames(), IsEmpty());
}

TEST_F(PromptsAndFolders, StoreFoldersSendsTheFilesDirectlyInsideEachFolder) {
  // A folder path may come with a slash at its end; the remote folder is named the same.
  const struct {
    const char* name;
    const char* spelling;
  } cases[] = {{"album", "album"}, {"photos", "photos/"}};
  // Each folder gets a cookie of its own, 6 and then 7, so the outcome recorded for the first
  // cannot be taken for that of the second.
  int32_t cookie = 6;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spelling);
    // The records pile up over the session, so they are emptied here; otherwise the count of two
    // files and the search in the listing would also see the first folder's results.
    session_.owner.filesDone.clear();
    session_.owner.listing.clear();
    const std::string album = session_.LocalPath(c.name);
    std::filesystem::create_directories(album + "/inner");
    WriteFile(album + "/1.txt", "one");
    WriteFile(album + "/2.txt", "two");
    WriteFile(album + "/inner/deep.txt", "not sent");
    transfer::StoreFolders(session_.engine, CNameList::Of({session_.LocalPath(c.spelling)}), "/", true, '/', cookie);
    ASSERT_TRUE(session_.Succeeded(cookie)) << session_.log.Text();
    // The sending and the refreshing listing carry the same cookie; the listing comes last.
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return session_.engine.Current() == nullptr; }));
    const std::string remote = c.name;
    EXPECT_EQ(ReadFile(server_.OnDisk(remote + "/1.txt")), "one");
    EXPECT_EQ(ReadFile(server_.OnDisk(remote + "/2.txt")), "two");
    EXPECT_FALSE(std::filesystem::exists(server_.OnDisk(remote + "/inner")));
    // The files must land inside the remote folder and not beside it, which a wrongly handled
    // slash at the end of the path could cause.
    EXPECT_FALSE(std::filesystem::exists(server_.OnDisk("1.txt")));
    EXPECT_EQ(session_.owner.filesDone.size(), 2u);
    EXPECT_NE(session_.owner.listing.find(remote), std::string::npos);  // the refreshing listing
    ++cookie;
  }
}

TEST_F(PromptsAndFolders, CancellingTheGroupAbortsTheRunningTransfer) {
  WriteFile(server_.OnDisk("big"), "");
  // Extending the empty file gives it 256 MiB of zeros without writing them. The size keeps the
  // retrieve running long enough for a progress report to arrive and cancel it.
  ASSERT_EQ(::truncate(server_.OnDisk("big").c_str(), 256 << 20), 0);
  // Cancels from inside the progress callback, while the transfer is on the stack. Returning 0
  // lets the transfer go on as far as the callback is concerned, so the abort can come from
  // CancelGroup alone. Current() may be null, hence the check.
  session_.owner.onProgress = [&](const ProgressReport&) {
    if (CFtpCommand* running = session_.engine.Current()) session_.engine.CancelGroup(running->GroupId());
    return 0;
  };
  transfer::RetrieveRequest request;
  request.remoteNames = CNameList::Of({"big"});
  request.cookie = 7;
  transfer::Retrieve(session_.engine, std::move(request));
  EXPECT_TRUE(session_.Failed(7)) << session_.log.Text();
  EXPECT_THAT(session_.owner.filesDone, IsEmpty());
  EXPECT_THAT(session_.LocalNames(), IsEmpty());
  EXPECT_NE(session_.log.Text().find("ABOR\r\n"), std::string::npos);

  // The callback has to go before the session is used again, or a progress report of the next
  // command would cancel that one too.
  session_.owner.onProgress = nullptr;
  // A listing that succeeds on the same connection shows that the replies to the abort were read
  // and not left for the next command.
  session_.engine.ListFolder("/", 8);
  EXPECT_TRUE(session_.Succeeded(8)) << session_.log.Text();
}

// ---- The incremental image view's hook ----

class RecordingImageFeed final : public CImageFeedHook {
 public:
  void Begin(const std::string& localName) override { begun.push_back(localName); }
  void Feed(const char* data, size_t length) override { fed.append(data, length); }
  // The true returned here is what the test expects to find again as `imageShown` in the finished
  // file's record.
  bool End() override {
    ++ended;
    return true;
  }
  std::vector<std::string> begun;
  std::string fed;
  int ended = 0;
};

TEST_F(PromptsAndFolders, BinaryRetrieveFeedsTheImageViewBeforeTheFile) {
  // Type 1 is binary and 0 is ASCII. Adding the type to 10 gives the two passes the cookies 11 and
  // 10, and each pass has a fresh feed.
  for (int type : {1, 0}) {
    SCOPED_TRACE(type == 1 ? "binary" : "ascii");
    session_.owner.filesDone.clear();
    RecordingImageFeed feed;
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of({"a"});
    request.cookie = 10 + type;
    request.type = type;
    request.imageFeed = &feed;
    transfer::Retrieve(session_.engine, std::move(request));
    ASSERT_TRUE(session_.Succeeded(10 + type)) << session_.log.Text();
    ASSERT_EQ(session_.owner.filesDone.size(), 1u);
    if (type == 1) {
      EXPECT_THAT(feed.begun, ElementsAre(session_.LocalPath("a")));
      EXPECT_EQ(feed.fed, "new a");
      EXPECT_EQ(feed.ended, 1);
      EXPECT_TRUE(session_.owner.filesDone[0].imageShown);
    } else {
      // The hook is set for the ASCII pass as well, yet it must not even be begun, so the choice
      // has to be made from the type before any data arrives.
      EXPECT_THAT(feed.begun, IsEmpty());
      EXPECT_FALSE(session_.owner.filesDone[0].imageShown);
    }
  }
}

// ---- The command-line harnesses ----

TEST_F(PromptsAndFolders, HarnessesSucceedOnlyWhenTheTransferDid) {
  // The harnesses are separate programs that a build may leave out. The presence of ftp-get is
  // taken as the sign for ftp-put as well.
  if (!std::filesystem::exists(std::string(VELMORA_BINARY_DIR) + "/bench/transfer/ftp-get")) {
    GTEST_SKIP() << "the harnesses are not built";
  }
  const QString base = QString("ftp://127.0.0.1:%1/").arg(server_.Port());
  const QString local = QString::fromStdString(session_.LocalFolder());
  EXPECT_EQ(RunHarness("transfer/ftp-get", {base + "a", local + "/got-a"}), 0);
  EXPECT_EQ(ReadFile(session_.LocalPath("got-a")), "new a");
  // A file the server does not have must give a failing exit code and must not leave an empty
  // local file behind.
  EXPECT_NE(RunHarness("transfer/ftp-get", {"--active", base + "missing", local + "/got-missing"}), 0);
  EXPECT_FALSE(std::filesystem::exists(session_.LocalPath("got-missing")));
  EXPECT_NE(RunHarness("transfer/ftp-get", {"not-an-address", local}), 0);

  WriteFile(session_.LocalPath("up"), "uploaded");
  EXPECT_EQ(RunHarness("transfer/ftp-put", {"--ascii", local + "/up", base + "put-here"}), 0);
  EXPECT_EQ(ReadFile(server_.OnDisk("put-here")), "uploaded");
  EXPECT_NE(RunHarness("transfer/ftp-put", {local + "/does-not-exist", base + "nothing"}), 0);
}

TEST_F(PromptsAndFolders, HarnessesRefuseLineBreaksAndNeverShowThePassword) {
  if (!std::filesystem::exists(std::string(VELMORA_BINARY_DIR) + "/bench/transfer/ftp-get")) {
    GTEST_SKIP() << "the harnesses are not built";
  }
  const QString host = QString("127.0.0.1:%1").arg(server_.Port());
  const QString local = QString::fromStdString(session_.LocalFolder());
  // Decoded, %0d%0a is a line break and %20 a space, so the first path would read as one command
  // followed by "DELE b". Addresses with a line break, encoded or raw, end with exit code 2; a
  // login the server refuses ends with 1.
  const struct {
    const char* name;
    QString url;
    int exitCode;
  } cases[] = {
      {"line_break_in_path", "ftp://" + host + "/a%0d%0aDELE%20b", 2},
      {"line_break_in_password", "ftp://anonymous:x%0aDELE%20b@" + host + "/a", 2},
      {"raw_line_break", "ftp://" + host + "/a\r\nDELE b", 2},
      {"refused_login", "ftp://nobody:Sw0rdfish@" + host + "/a", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output;
    // The -v switch is given so that the search for the password and for DELE looks at the
    // talkative form of the output.
    EXPECT_EQ(RunHarness("transfer/ftp-get", {"-v", c.url, local + "/got"}, &output), c.exitCode) << output;
    EXPECT_EQ(output.find("Sw0rdfish"), std::string::npos) << output;
    EXPECT_EQ(output.find("DELE"), std::string::npos) << output;
  }
  // The file named in the DELE is still there with its content, so no such command was carried out
  // by the server.
  EXPECT_EQ(ReadFile(server_.OnDisk("b")), "new b");
  EXPECT_THAT(session_.LocalNames(), IsEmpty());
}

}  // namespace
}  // namespace transfer_tests
