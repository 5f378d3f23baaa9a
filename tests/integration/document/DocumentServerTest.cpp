// The site document against real servers: browse a site, save it with its folders, stop
// the server and reopen the file to find the cached image; and a server that drops the
// connection during login, answered by reconnecting and then by the question.

#include "tests/fixtures/RealFtpServers.h"
#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/document/DocTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace doc_test;
using namespace test_servers;
using testing_support::RunLoopFor;
using testing_support::RunLoopUntil;

namespace fs = std::filesystem;

NodeId Find(const CFtpDoc& doc, std::string_view path) {
  // Callers compare the result with kNoNode to learn whether a listing has brought the path into
  // the tree yet.
  return const_cast<CFolderTree&>(doc.Model().Tree()).FindByPath(path, false).item;
}

// The pointer is borrowed from the tree's item, so the waits below look it up afresh on each poll
// instead of keeping it while listings change the tree.
const FolderNode* Record(const CFtpDoc& doc, std::string_view path) {
  const TreeItem* item = doc.Model().Tree().Item(Find(doc, path));
  return item ? item->record.get() : nullptr;
}

// A null record counts as not having the file, which lets a wait poll before the folder has been
// listed.
bool HasFile(const FolderNode* record, std::string_view name) {
  if (!record) return false;
  for (const FileNode& file : record->files) {
    if (file.name == name) return true;
  }
  return false;
}

// Fills `root/pub` with a subfolder and a file; vsftpd's pub already exists.
void MakeSiteContents(const std::string& root) {
  // create_directories accepts folders that already exist, so the same call serves both servers.
  // Each temporary stream closes its file at the end of its statement, so the contents are
  // complete before a listing can ask for them.
  fs::create_directories(root + "/pub/sub");
  std::ofstream(root + "/pub/readme.txt") << "read me\n";
  std::ofstream(root + "/pub/sub/inner.txt") << "inner\n";
}

// Opens the site, lists /pub, selects /pub/sub, saves, stops the server and reopens.
template <typename Server>
void BrowseSaveAndReopen(Server& server, const std::string& contentsRoot) {
  MakeSiteContents(contentsRoot);
  DocRig rig;
  rig.doc.SetMainWindowVisible(true);
  ASSERT_TRUE(rig.doc.OpenFromAddress("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/"));
  // Listings arrive through the message loop, so each selection has to wait until the node it
  // names exists.
  ASSERT_TRUE(RunLoopUntil([&] { return Find(rig.doc, "/pub") != kNoNode; })) << "the root was never listed";

  ASSERT_TRUE(rig.doc.Model().SelectionChanged(Find(rig.doc, "/pub"), false));
  ASSERT_TRUE(RunLoopUntil([&] { return HasFile(Record(rig.doc, "/pub"), "readme.txt") && Find(rig.doc, "/pub/sub"); }));
  ASSERT_TRUE(rig.doc.Model().SelectionChanged(Find(rig.doc, "/pub/sub"), false));
  ASSERT_TRUE(RunLoopUntil([&] {
    // The file alone is not enough: the address and the saved initial folder checked later depend
    // on the selection having reached /pub/sub, and the save should happen with no command
    // running.
    return HasFile(Record(rig.doc, "/pub/sub"), "inner.txt") && rig.doc.Engine().Current() == nullptr &&
           rig.doc.Model().ShownFolder() == Find(rig.doc, "/pub/sub");
  }));
  EXPECT_TRUE(rig.doc.IsModified()) << "listings change what the file keeps";
  EXPECT_THAT(rig.listener.connections, ::testing::Contains(std::pair{true, std::string("127.0.0.1")}));
  EXPECT_GE(rig.listener.logResets, 1) << "connecting starts the session log afresh";
  EXPECT_EQ(rig.doc.GetAddress(), "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/pub/sub;type=d");

  const std::string path = rig.Path("browsed.ftp");
  ASSERT_TRUE(rig.doc.SaveTo(path));
  // With the server stopped before the file is opened again, the folders found below can only have
  // come from the file.
  server.Stop();

  // Declared before the document that holds a pointer to it, so it is destroyed after that
  // document.
  CScriptedFtpPrompter prompter;
  // A second document shares no tree with `rig.doc`. It does share the rig's protector, the one
  // the first document was set up with.
  CFtpDoc reopened(*rig.protector);
  reopened.SetPrompter(&prompter);
  reopened.SetMainWindowVisible(true);
  ASSERT_TRUE(reopened.OpenSiteFile(path));
  // The server is gone: the connection fails, and the saved image stays.
  EXPECT_TRUE(RunLoopUntil([&] { return reopened.Engine().Current() == nullptr; }));
  // The site was opened at the root; the saved file starts at the folder that was selected last.
  EXPECT_EQ(reopened.Site().initialFolder, "/pub/sub");
  const FolderNode* pub = Record(reopened, "/pub");
  ASSERT_NE(pub, nullptr);
  EXPECT_EQ(pub->state, FolderState::Cached);
  EXPECT_TRUE(HasFile(pub, "readme.txt"));
  ASSERT_NE(Record(reopened, "/pub/sub"), nullptr);
  EXPECT_EQ(Record(reopened, "/pub/sub")->state, FolderState::Cached);
  EXPECT_TRUE(HasFile(Record(reopened, "/pub/sub"), "inner.txt"));
  EXPECT_EQ(reopened.Model().Tree().Item(Find(reopened, "/pub"))->image, kImageCached);
}

TEST(DocumentAgainstServers, PyftpdlibSiteIsBrowsedSavedAndReopenedFromItsCache) {
  PyftpdlibServer server;
  // A server that cannot be started here skips the test instead of failing it; the reason goes
  // into the skip message.
  if (!server.Start()) GTEST_SKIP() << server.Error();
  BrowseSaveAndReopen(server, server.Root());
}

TEST(DocumentAgainstServers, VsftpdSiteIsBrowsedSavedAndReopenedFromItsCache) {
  VsftpdServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  BrowseSaveAndReopen(server, server.Root());
}

// Each connection gets a greeting, has its USER line read and is then closed. `loginRetries`
// counts the first attempt too: 2 gives two connections and one question. In the Yes case, the
// first close asks and is answered Yes, the second close asks again and is answered No, which
// makes two connections and two questions.
TEST(DocumentAgainstServers, ADroppedLoginReconnectsUpToTheRetriesThenAsks) {
  struct Case {
    const char* name;
    int loginRetries;
    // One answer per expected question, so the size of this list is also the number of questions
    // the test waits for.
    std::deque<bool> answers;
    int connections;
  };
  const Case cases[] = {
      {"no retries: the first close asks", 0, {false}, 1},
      {"two retries: one silent reconnection, then the question", 2, {false}, 2},
      {"the answer Yes connects again", 0, {true, false}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ScriptStep> script;
    for (int i = 0; i < c.connections; ++i) {
      // The script starts with the first connection already accepted; only later rounds need a
      // step of their own for it.
      if (i > 0) script.push_back(AcceptNext());
      script.push_back(Reply("220 hello"));
      script.push_back(ExpectPrefix("USER "));
      script.push_back(Close());
    }
    ScriptedFtpServer server(script);
    ASSERT_NE(server.Port(), 0);

    DocRig rig;
    rig.prompter.yesNo = c.answers;
    rig.doc.SetMainWindowVisible(true);
    SiteSettings site = rig.doc.Site();
    site.hostName = "127.0.0.1";
    site.port = server.Port();
    site.hostType = HostType::Unix;
    site.loginRetries = c.loginRetries;
    ASSERT_TRUE(rig.doc.DefineSite(site));
    ASSERT_TRUE(RunLoopUntil([&] { return rig.prompter.questions.size() == c.answers.size(); }));
    // Waiting for the script to end before reading the failures makes sure that the last expected
    // connection was really made.
    EXPECT_TRUE(RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), ::testing::IsEmpty());
    EXPECT_EQ(rig.prompter.questions,
              std::vector<std::string>(c.answers.size(), "Connection closed by remote site. Do you want to reconnect?"));
  }
}

}  // namespace
