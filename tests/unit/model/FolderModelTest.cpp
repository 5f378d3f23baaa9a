// The folder model driven as the site document drives it: engine reports in, requests out,
// the delayed selection fired by hand.

#include "ftp/engine/site/HostType.h"
#include "tests/unit/model/ModelDoubles.h"

#include <gtest/gtest.h>

using namespace model_test;
using namespace std::chrono_literals;

namespace {

// Feeds the folder model with login, folder and listing reports, and checks the tree, the shown
// rows, the requests sent and the contexts that tie an answer to its request. A selection or a
// folder report shows the folder at once but only arms the timer; a request goes out when the test
// fires it. Listing data then fills the tree and, if its folder is the shown one, the rows. Many
// tests end with Consistent, the rig's check of the model after the changes. The pool of request
// contexts is also tested alone.
const std::string kRootListing =
    "drwxr-xr-x   2 user     group        4096 Jan 12 10:30 pub\r\n"
    "lrwxrwxrwx   1 user     group           7 Jan 12 10:30 bin -> usr/bin\r\n"
    "-rw-r--r--   1 user     group        1025 Jan 12 10:30 readme.txt\r\n"
    "-rw-r--r--   1 user     group          10 Jan 12 10:30 a file.txt\r\n";

// Connected, landed in "/" and its listing arrived.
struct ListedRig : ModelRig {
  ListedRig() {
    Connect();
    // The login leaves a delayed listing request. It is fired and then cleared away, so that the
    // tests see only the timer and requests they cause themselves.
    timer.Fire();
    engine.requests.clear();
    List("/", kRootListing);
  }
};

}  // namespace

TEST(FolderModelSession, LoginCreatesTheStartFolderAndListsItAfterTheDelay) {
  ModelRig rig;
  rig.Connect("ftp.example.org", "/pub/incoming");
  const NodeId incoming = rig.Find("/pub/incoming");
  ASSERT_NE(incoming, kNoNode);
  EXPECT_EQ(rig.model.ShownFolder(), incoming);
  EXPECT_EQ(rig.model.Tree().Item(rig.model.Tree().Root())->text, "ftp.example.org");
  EXPECT_EQ(rig.timer.pendingDelay, 100ms);
  // The folder is already in the tree and shown, but the server is not asked until the delay has
  // passed.
  EXPECT_TRUE(rig.engine.requests.empty());
  rig.timer.Fire();
  ASSERT_EQ(rig.engine.requests.size(), 1u);
  EXPECT_EQ(rig.engine.requests[0].kind, EngineRequest::List);
  EXPECT_EQ(rig.engine.requests[0].folder, "/pub/incoming");
  EXPECT_TRUE(rig.model.ListingRequested());
  rig.Consistent();
}

TEST(FolderModelSession, ListingFillsTreeAndRowsSorted) {
  ListedRig rig;
  const NodeId top = rig.Find("/");
  EXPECT_EQ(rig.model.ShownFolder(), top);
  EXPECT_EQ(rig.model.Tree().Item(top)->image, kImageListed);
  // Rows are sorted by name with folders first, and the link counts as a folder. That puts
  // readme.txt at index 3, whose 1025 bytes round up to 2KB.
  EXPECT_EQ(RowNames(rig.model.Files()), (std::vector<std::string>{"bin", "pub", "a file.txt", "readme.txt"}));
  const FileRow& bin = rig.model.Files().Rows()[0];
  EXPECT_EQ(bin.image, kImageLink);
  EXPECT_EQ(rig.model.Files().Rows()[3].sizeText, "2KB");
  EXPECT_EQ(rig.model.Tree().RecordIfAny(rig.Find("/bin"))->linkTarget, "usr/bin");
  rig.Consistent();
}

TEST(FolderModelSession, ListingInChunksGivesTheSameTreeAsInOne) {
  ListedRig whole;
  ModelRig chunked;
  chunked.Connect();
  chunked.timer.Fire();
  chunked.engine.current = "/";
  // Pieces of three bytes cut through fields, names and line ends, and the model must be
  // consistent after each one, half lines included. The first piece goes with 3, the later ones
  // with 2, and an empty call with 4 ends the listing. ListingData is called directly, so the test
  // sets the engine's current folder itself.
  for (std::size_t i = 0; i < kRootListing.size(); i += 3) {
    chunked.model.ListingData(std::string_view(kRootListing).substr(i, 3), i == 0 ? 3 : 2, nullptr);
    chunked.Consistent();
  }
  chunked.model.ListingData({}, 4, nullptr);
  EXPECT_EQ(Picture(chunked.model.Tree()), Picture(whole.model.Tree()));
  EXPECT_EQ(RowNames(chunked.model.Files()), RowNames(whole.model.Files()));
}

TEST(FolderModelSession, ABrokenOffListingKeepsItsWholeRowsButIsNotTakenAsTheFolder) {
  ModelRig rig;
  rig.Connect();
  rig.timer.Fire();
  rig.engine.current = "/";
  struct : CFolderModelListener {
    void DocumentModified() override { ++modified; }
    int modified = 0;
  } listener;
  rig.model.SetListener(&listener);
  rig.model.SetOptions({false, true, 500ms});
  // The 12 characters dropped are "a file.txt" and its CR LF, so the last line stops right after
  // its time.
  const std::string cut = kRootListing.substr(0, kRootListing.size() - 12);
  rig.model.ListingData(cut, 3, nullptr);
  rig.model.ListingData({}, 4 | kListingBrokenBatch, nullptr);
  // The last line lost its end, and with it the true name of its file.
  EXPECT_EQ(RowNames(rig.model.Files()), (std::vector<std::string>{"bin", "pub", "readme.txt"}));
  EXPECT_EQ(rig.model.Tree().RecordIfAny(rig.Find("/"))->state, FolderState::Unlisted);
  // Saving directories is switched on above, and a complete listing would then report a
  // modification. None may come from a broken one, and the folder stays Unlisted so that choosing
  // it asks the server again.
  EXPECT_EQ(listener.modified, 0);
  rig.Consistent();
  // The listener is declared after the rig and so destroyed before it; the model must not keep a
  // pointer to it.
  rig.model.SetListener(nullptr);
}

TEST(FolderModelSelection, ListOrChangeByFolderState) {
  struct Case {
    const char* id;
    FolderState state;
    bool autoRefresh;
    bool link;
    EngineRequest::Kind expected;
    bool withContext;
  };
  // A Listed folder only needs a change of folder, even with auto refresh on. For a Cached one
  // auto refresh decides between Change and List. An unlisted link is listed with a context,
  // because the answer may come under the path of its target and has to find its way back to the
  // link.
  const Case cases[] = {
      {"01-unlisted", FolderState::Unlisted, false, false, EngineRequest::List, false},
      {"02-listed", FolderState::Listed, true, false, EngineRequest::Change, false},
      {"03-cached, no auto refresh", FolderState::Cached, false, false, EngineRequest::Change, false},
      {"04-cached, auto refresh", FolderState::Cached, true, false, EngineRequest::List, false},
      {"05-unlisted link", FolderState::Unlisted, false, true, EngineRequest::List, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ListedRig rig;
    rig.model.SetOptions({c.autoRefresh, false, 500ms});
    const NodeId folder = rig.Find(c.link ? "/bin" : "/pub");
    // The tree hands out records as const, so the state under test is planted directly instead of
    // being reached through listings.
    const_cast<FolderNode*>(rig.model.Tree().RecordIfAny(folder))->state = c.state;
    rig.engine.requests.clear();
    ASSERT_TRUE(rig.model.SelectionChanged(folder, false));
    rig.timer.Fire();
    EXPECT_EQ(rig.model.ShownFolder(), folder);
    ASSERT_EQ(rig.engine.requests.size(), 1u);
    EXPECT_EQ(rig.engine.requests[0].kind, c.expected);
    EXPECT_EQ(rig.engine.requests[0].folder, c.link ? "/bin" : "/pub");
    EXPECT_EQ(rig.engine.requests[0].cookie != nullptr, c.withContext);
    rig.Consistent();
  }
}

TEST(FolderModelSelection, KeyboardWaitsLongerAndOnlyTheLastSelectionCounts) {
  ListedRig rig;
  rig.model.SetOptions({false, false, 500ms});
  rig.engine.requests.clear();
  rig.model.SelectionChanged(rig.Find("/pub"), true);
  // With the option at 500ms a keyboard selection waits 600ms, 500 more than the 100ms seen after
  // a login. Moving on to another folder within that time replaces the pending selection, so /pub
  // is not requested.
  EXPECT_EQ(rig.timer.pendingDelay, 600ms);
  rig.model.SelectionChanged(rig.Find("/bin"), true);
  rig.timer.Fire();
  ASSERT_EQ(rig.engine.requests.size(), 1u);
  EXPECT_EQ(rig.engine.requests[0].folder, "/bin");
}

TEST(FolderModelSelection, RefusalsAndSilentCases) {
  ListedRig rig;
  const NodeId root = rig.model.Tree().Root();
  EXPECT_FALSE(rig.model.SelectionChanged(root, false));
  EXPECT_FALSE(rig.timer.Pending());

  rig.engine.requests.clear();
  rig.engine.loggedIn = false;
  rig.model.SelectionChanged(rig.Find("/pub"), false);
  rig.timer.Fire();
  // Without a login the folder is still shown from what the tree knows; only the request is left
  // out.
  EXPECT_EQ(rig.model.ShownFolder(), rig.Find("/pub"));
  EXPECT_TRUE(rig.engine.requests.empty());

  // Showing the root shows the top folder.
  rig.model.ShowFolder(root, false);
  EXPECT_EQ(rig.model.ShownFolder(), rig.Find("/"));
}

TEST(FolderModelSelection, TheViewsEchoOfTheApplicationsSelectionIsIgnored) {
  // Acts like a tree view that reports a selection even when the application made it. If the model
  // took this echo for a user's choice, showing a folder would arm the timer and lead to a
  // needless request.
  struct EchoingView : CFolderModelListener {
    CFolderModel* model = nullptr;
    void ShownFolderChanged(NodeId folder) override { model->SelectionChanged(folder, false); }
  } view;
  ListedRig rig;
  view.model = &rig.model;
  rig.model.SetListener(&view);
  rig.model.ShowFolder(rig.Find("/pub"), false);
  EXPECT_FALSE(rig.timer.Pending());
  rig.model.SetListener(nullptr);
}

TEST(FolderModelSession, FolderChangedAsksForAListingOnlyWhenNeeded) {
  struct Case {
    const char* id;
    const char* path;
    bool changePending;
    bool listingExpected;
  };
  // The path becomes the shown folder in all three cases, and is added to the tree if unknown.
  // Only the listing depends on the flag: while a change is still pending, none is scheduled.
  const Case cases[] = {
      {"01-new folder", "/new", false, true},
      {"02-known unlisted folder", "/pub", false, true},
      {"03-change still pending", "/other", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ListedRig rig;
    rig.engine.requests.clear();
    rig.model.FolderChanged(c.path, c.changePending);
    EXPECT_EQ(rig.model.ShownFolder(), rig.Find(c.path));
    EXPECT_EQ(rig.timer.Pending(), c.listingExpected);
    rig.timer.Fire();
    EXPECT_EQ(!rig.engine.requests.empty() && rig.engine.requests[0].kind == EngineRequest::List, c.listingExpected);
  }
  // A listed folder that is reported again is shown from memory.
  ListedRig rig;
  rig.model.ShowFolder(rig.Find("/pub"), false);
  rig.model.FolderChanged("/", false);
  EXPECT_EQ(rig.model.ShownFolder(), rig.Find("/"));
  EXPECT_FALSE(rig.timer.Pending());
}

TEST(FolderModelListing, ListingAgainReplacesFilesAndRefreshDropsVanishedFolders) {
  ListedRig rig;
  // Compared with the first listing, bin and both files are gone and one file is new.
  const std::string second =
      "drwxr-xr-x   2 user     group        4096 Jan 12 10:30 pub\r\n"
      "-rw-r--r--   1 user     group          99 Jan 12 10:30 new.txt\r\n";
  rig.List("/", second);
  const FolderNode& top = *rig.model.Tree().RecordIfAny(rig.Find("/"));
  ASSERT_EQ(top.files.size(), 1u);
  EXPECT_EQ(top.files[0].name, "new.txt");
  // A plain listing merges folders: bin stays until a refresh.
  EXPECT_NE(rig.Find("/bin"), kNoNode);
  rig.Consistent();

  ASSERT_TRUE(rig.model.Refresh());
  // The refresh context is what sets this listing apart from the plain one above with the same
  // text. It has to come back with the data and again with CommandDone, after which bin is gone
  // and the context is free.
  const RequestContext* refresh = rig.engine.requests.back().cookie;
  rig.List("/", second, refresh);
  rig.model.CommandDone(false, refresh);
  EXPECT_EQ(rig.Find("/bin"), kNoNode);
  EXPECT_NE(rig.Find("/pub"), kNoNode);
  EXPECT_EQ(RowNames(rig.model.Files()), (std::vector<std::string>{"pub", "new.txt"}));
  EXPECT_EQ(rig.model.Contexts().Busy(ContextKind::Refresh), 0u);
  rig.Consistent();
}

TEST(FolderModelListing, ListingsModifyTheSiteFileOnlyWhenDirectoriesAreSaved) {
  struct ModifiedCounter : CFolderModelListener {
    int modified = 0;
    void DocumentModified() override { ++modified; }
  };
  for (bool save : {false, true}) {
    SCOPED_TRACE(save);
    ListedRig rig;
    ModifiedCounter counter;
    rig.model.SetListener(&counter);
    // The rig has already listed the folder before the counter is attached, so the counter sees
    // just the listing below. It expects one report for the whole listing, not one per row.
    rig.model.SetOptions({false, save, 500ms});
    rig.List("/", kRootListing);
    EXPECT_EQ(counter.modified, save ? 1 : 0);
    rig.model.SetListener(nullptr);
  }
}

TEST(FolderModelListing, ListingOfALinkMarksTheLinkListed) {
  ListedRig rig;
  const NodeId bin = rig.Find("/bin");
  rig.model.SelectionChanged(bin, false);
  rig.timer.Fire();
  const RequestContext* cookie = rig.engine.requests.back().cookie;
  ASSERT_NE(cookie, nullptr);
  // The server answers with the link's target, so the files land under /usr/bin. Only the cookie
  // still leads to /bin, which would otherwise stay Unlisted and be listed again when chosen.
  rig.model.FolderChanged("/usr/bin", false);
  rig.List("/usr/bin", "-rw-r--r--   1 user     group          10 Jan 12 10:30 ls\r\n", cookie);
  EXPECT_EQ(rig.model.Tree().RecordIfAny(bin)->state, FolderState::Listed);
  EXPECT_EQ(rig.model.Tree().RecordIfAny(rig.Find("/usr/bin"))->files.size(), 1u);
  rig.Consistent();
}

TEST(FolderModelListing, NamesCutByAnEarlyColumnGuessAreFixedInTreeAndRows) {
  ListedRig rig;
  rig.model.ShowFolder(rig.Find("/pub"), false);
  // After the first line alone, "dir" could pass for the whole name. The next lines also start
  // their names at offset 15, which shows that "my dir" is one name. An entry made too early must
  // then be corrected in the tree as well as in the rows.
  rig.List("/pub", "drw 2020-01-12 my dir\r\n-rw 2020-01-12 other\r\n-rw 2020-01-12 x\r\n");
  EXPECT_NE(rig.Find("/pub/my dir"), kNoNode);
  EXPECT_EQ(rig.Find("/pub/dir"), kNoNode);
  EXPECT_EQ(RowNames(rig.model.Files()), (std::vector<std::string>{"my dir", "other", "x"}));
  rig.Consistent();
}

TEST(FolderModelListing, ListingOfAnotherFolderLeavesTheShownRows) {
  ListedRig rig;
  const auto before = RowNames(rig.model.Files());
  // The root is shown while /pub is listed: the new file goes into the record of /pub and the rows
  // stay as they are.
  rig.List("/pub", "-rw-r--r--   1 user     group          10 Jan 12 10:30 inner.txt\r\n");
  EXPECT_EQ(RowNames(rig.model.Files()), before);
  EXPECT_EQ(rig.model.Tree().RecordIfAny(rig.Find("/pub"))->files.size(), 1u);
  rig.Consistent();
}

TEST(FolderModelDelete, DeletingASubtreeLeavesNoReferenceToIt) {
  ListedRig rig;
  const NodeId pub = rig.Find("/pub");
  rig.model.FolderChanged("/pub/a/b", false);  // shown, with a selection pending
  const NodeId deep = rig.Find("/pub/a/b");
  ASSERT_EQ(rig.model.ShownFolder(), deep);
  // Sets up everything that can still refer to the subtree when it goes: the shown folder, the
  // pending selection, a busy context and a line received only in part.
  ListingContext* context = rig.model.Contexts().TakeListing(deep);
  rig.engine.current = "/pub/a/b";
  rig.model.ListingData("-rw-r--r--   1 user     group  10 Jan 12 10:30 half", 3, context);

  rig.model.DeleteFolder(pub);
  EXPECT_EQ(rig.model.ShownFolder(), kNoNode);
  EXPECT_TRUE(rig.model.Files().Rows().empty());
  // The context loses its folder but stays busy, because the engine still holds it as a cookie.
  // CommandDone is what gives it back to the pool.
  EXPECT_EQ(context->folder, kNoNode);
  EXPECT_FALSE(rig.timer.Pending());
  rig.Consistent();

  // The listing and its context finish without touching anything.
  const std::string before = Picture(rig.model.Tree());
  rig.model.ListingData(" way\r\n", 2, context);
  rig.model.ListingData({}, 4, context);
  rig.model.CommandDone(false, context);
  EXPECT_EQ(Picture(rig.model.Tree()), before);
  EXPECT_EQ(rig.model.Contexts().Busy(ContextKind::Listing), 0u);
  rig.Consistent();
}

TEST(FolderModelLinks, LinkThatIsAFileBecomesOneWhenTheUserAgrees) {
  ListedRig rig;
  const NodeId bin = rig.Find("/bin");
  rig.model.SelectionChanged(bin, false);
  rig.timer.Fire();
  rig.prompter.answers = {true};
  rig.model.LinkIsNotFolder("/bin");
  ASSERT_EQ(rig.prompter.questions.size(), 1u);
  EXPECT_NE(rig.prompter.questions[0].find("The item bin has been identified as a link"), std::string::npos);
  EXPECT_EQ(rig.Find("/bin"), kNoNode);
  EXPECT_EQ(rig.model.ShownFolder(), rig.Find("/"));
  const FolderNode& top = *rig.model.Tree().RecordIfAny(rig.Find("/"));
  EXPECT_EQ(top.files.front().name, "bin");
  // The date comes from the link's own line in the listing and must survive the change from folder
  // to file.
  EXPECT_EQ(top.files.front().info, "Jan 12 10:30");
  const auto focused = rig.model.Files().Focused();
  ASSERT_TRUE(focused);
  EXPECT_EQ(rig.model.Files().Rows()[*focused].name, "bin");
  EXPECT_TRUE(rig.model.Files().Rows()[*focused].selected);
  rig.Consistent();
}

TEST(FolderModelLinks, RefusedOrPlainFolderIsMarkedInaccessible) {
  for (bool isLink : {true, false}) {
    SCOPED_TRACE(isLink ? "link answered No" : "plain folder");
    ListedRig rig;
    const NodeId folder = rig.Find(isLink ? "/bin" : "/pub");
    rig.model.SelectionChanged(folder, false);
    rig.timer.Fire();
    rig.prompter.answers = {false};
    rig.model.LinkIsNotFolder(isLink ? "/bin" : "/pub");
    // Only a link leads to a question; a plain folder is marked at once and the prepared answer
    // goes unused.
    EXPECT_EQ(rig.prompter.questions.size(), isLink ? 1u : 0u);
    EXPECT_EQ(rig.model.Tree().Item(folder)->image, kImageInaccessible);
    EXPECT_EQ(rig.model.Tree().Item(folder)->selectedImage, kImageInaccessibleSelected);
    EXPECT_EQ(rig.model.MessagePane(), std::optional<std::string>(kInaccessibleFolderText));
    // The server reports the folder it stayed in: the refused one stays shown, so that its
    // picture and message are what the user sees.
    rig.model.FolderChanged("/", false);
    EXPECT_EQ(rig.model.ShownFolder(), folder);
    EXPECT_EQ(rig.model.MessagePane(), std::optional<std::string>(kInaccessibleFolderText));
    // Choosing another folder moves on and hides the message.
    rig.model.SelectionChanged(rig.Find("/"), false);
    rig.timer.Fire();
    EXPECT_EQ(rig.model.ShownFolder(), rig.Find("/"));
    EXPECT_EQ(rig.model.MessagePane(), std::nullopt);
    rig.Consistent();
  }
}

TEST(FolderModelLinks, LinkDeletedWhileTheQuestionIsOpenIsLeftAlone) {
  ListedRig rig;
  const NodeId bin = rig.Find("/bin");
  rig.prompter.answers = {true};
  // The deletion runs inside the prompt, so the id found before the question no longer names a
  // folder when the Yes arrives. The root must keep its two files and gain no "bin".
  rig.prompter.duringQuestion = [&] { rig.model.DeleteFolder(bin); };
  rig.model.LinkIsNotFolder("/bin");
  EXPECT_EQ(rig.Find("/bin"), kNoNode);
  EXPECT_EQ(rig.model.Tree().RecordIfAny(rig.Find("/"))->files.size(), 2u);
  rig.Consistent();
}

TEST(RequestContextPools, FifthTransferIsNotStartedAndForeignCookiesAreIgnored) {
  CRequestContexts contexts;
  std::vector<TransferContext*> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(contexts.TakeTransfer());
  for (TransferContext* context : taken) ASSERT_NE(context, nullptr);
  EXPECT_EQ(contexts.TakeTransfer(), nullptr);
  // A context that looks busy but does not belong to the pool: Release must leave it untouched and
  // Resolve must not return it.
  RefreshContext stranger;
  stranger.busy = true;
  contexts.Release(&stranger);
  EXPECT_TRUE(stranger.busy);
  EXPECT_EQ(contexts.Resolve(&stranger), nullptr);
  contexts.Release(taken[2]);
  // With the other three still taken, the released context is the only free one, so the same
  // pointer comes back.
  EXPECT_EQ(contexts.TakeTransfer(), taken[2]);
  EXPECT_EQ(contexts.Busy(ContextKind::Transfer), 4u);
}

TEST(FolderModelSession, HostTypeChangesTheSeparator) {
  ModelRig rig;
  rig.model.SetHostType(HostTypeFromSystemWord("Windows_NT"));
  EXPECT_EQ(rig.model.Parser().PathSeparator(), '\\');
  EXPECT_EQ(rig.model.Tree().Separator(), '\\');
  EXPECT_EQ(rig.model.Parser().ThousandsSeparator(), ",");
  rig.Connect("nt.example.org", "C:\\temp");
  EXPECT_NE(rig.Find("C:\\temp"), kNoNode);
  // The top folder keeps its trailing separator as part of its name, so "C:\temp" is split into
  // "C:\" and "temp".
  EXPECT_EQ(rig.model.Tree().Item(rig.Find("C:\\"))->text, "C:\\");
}

// A VMS server names its top folder without the separator that the tree's top item ends in.
TEST(FolderModelSession, VmsTopFolderTakesItsListing) {
  ModelRig rig(HostType::VmsMultiNet);
  rig.Connect("vms.example.org", "ANONYMOUS");
  const NodeId top = rig.Find("ANONYMOUS.");
  ASSERT_NE(top, kNoNode);
  rig.timer.Fire();
  rig.List("ANONYMOUS",
           "PUB.DIR;1                 1  29-JUN-1994 12:03 [ANONYMOUS] (RWE,RWE,RE,RE)\r\n"
           "README.TXT;3              4   1-JAN-1995 10:00 [SYSTEM] (RWED,RWED,RE,RE)\r\n");
  EXPECT_EQ(rig.Find("ANONYMOUS"), top);
  EXPECT_EQ(rig.model.Tree().RecordIfAny(top)->state, FolderState::Listed);
  // PUB.DIR;1 becomes the folder PUB without type and version, while a file keeps its version.
  EXPECT_EQ(RowNames(rig.model.Files()), (std::vector<std::string>{"PUB", "README.TXT;3"}));
  // The top's name already ends in the separator, so joining must not add a second dot before PUB.
  EXPECT_EQ(rig.model.Tree().FullPath(rig.Find("ANONYMOUS.PUB"), 200).value_or("<none>"), "ANONYMOUS.PUB");
  // Coming back to the top from below shows it again instead of losing the way.
  rig.model.FolderChanged("ANONYMOUS.PUB", false);
  rig.model.FolderChanged("ANONYMOUS", false);
  EXPECT_EQ(rig.model.ShownFolder(), top);
  rig.Consistent();
}
