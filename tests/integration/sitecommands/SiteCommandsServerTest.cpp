// The commands on remote items against pyftpdlib, through the site document, its transfer
// reports and the transfer receiver: files go both ways byte for byte, a folder and a file
// go in one Delete, permissions change after the server agreed, SITE commands are answered
// in the log, and every download is virus-checked before it reaches the history.

#include "tests/fixtures/RealFtpServers.h"
#include "tests/integration/sitecommands/SiteRig.h"

#include "ftp/app/itemcommands/ItemTexts.h"
#include "ftp/app/options/RecentLists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace site_rig;
using testing_support::RunLoopUntil;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Bytes that ASCII mode would change: line ends of both kinds, a NUL and high bytes.
std::string BinaryBytes(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7 + 13) % 256);
  return bytes + "\r\n\n\r" + std::string(1, '\0');
}

class SiteCommandsAgainstPyftpdlib : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Start()) GTEST_SKIP() << server_.Error();
  }
  std::string Address() const { return "ftp://velmora:s3cret!@127.0.0.1:" + std::to_string(server_.Port()) + "/"; }
  std::string OnServer(const std::string& name) const { return server_.Root() + "/" + name; }
  // Lists the shown folder again and waits for it.
  void Relist(SiteRig& rig) {
    ASSERT_TRUE(rig.doc.doc.Model().Refresh());
    ASSERT_TRUE(rig.WaitIdle());
  }

  test_servers::PyftpdlibServer server_;
};

TEST_F(SiteCommandsAgainstPyftpdlib, FilesComeAndGoByteForByteAndAFolderIsSentWhole) {
  WriteWhole(OnServer("notes.txt"), "first line\r\nsecond line\r\n");
  WriteWhole(OnServer("data.bin"), BinaryBytes(150000));
  fs::create_directories(OnServer("skipped"));
  SiteRig rig;
  ASSERT_TRUE(rig.Open(Address()));
  ASSERT_TRUE(rig.Shows("data.bin") && rig.Shows("skipped"));

  // The files come in the site's type, binary.
  rig.Select({"notes.txt", "data.bin"});
  ASSERT_TRUE(rig.commands.Retrieve(false));
  ASSERT_TRUE(RunLoopUntil([&] { return rig.history.entries.size() == 2; })) << rig.log.Text();
  EXPECT_EQ(ReadWhole(rig.Download("notes.txt")), ReadWhole(OnServer("notes.txt")));
  EXPECT_EQ(ReadWhole(rig.Download("data.bin")), ReadWhole(OnServer("data.bin")));
  EXPECT_FALSE(fs::exists(rig.Download("skipped")));
  for (const auto& entry : rig.history.entries) {
    EXPECT_TRUE(entry.succeeded);
    EXPECT_EQ(entry.check, CheckResult::Clean) << entry.path;
  }
  EXPECT_TRUE(RunLoopUntil([&] { return rig.dialog.isHidden(); })) << "the dialog goes at the command's end";
  const auto& statuses = rig.doc.listener.statuses;
  EXPECT_TRUE(std::any_of(statuses.begin(), statuses.end(), [](const StatusLine& s) {
    return s.text.find(" bytes received") != std::string::npos;
  })) << "a listing's progress goes to the status message";

  // A local folder goes whole, its empty subfolder too; a file as itself.
  const std::string local = rig.doc.settings.Folder() + "/outgoing";
  fs::create_directories(local + "/bundle/deeper");
  WriteWhole(local + "/bundle/inside.bin", BinaryBytes(5000));
  WriteWhole(local + "/single.txt", "sent\n");
  rig.history.entries.clear();
  rig.prompter.filesToSend = {local + "/bundle"};
  ASSERT_TRUE(rig.commands.SendFiles());
  ASSERT_TRUE(RunLoopUntil([&] { return !rig.commands.JobRunning() && rig.Idle() && rig.Shows("bundle"); }))
      << rig.log.Text();
  EXPECT_EQ(ReadWhole(OnServer("bundle/inside.bin")), ReadWhole(local + "/bundle/inside.bin"));
  EXPECT_TRUE(fs::is_directory(OnServer("bundle/deeper")));
  rig.prompter.filesToSend = {local + "/single.txt"};
  ASSERT_TRUE(rig.commands.SendFiles());
  ASSERT_TRUE(RunLoopUntil([&] { return rig.Idle() && rig.Shows("single.txt"); })) << rig.log.Text();
  EXPECT_EQ(ReadWhole(OnServer("single.txt")), "sent\n");
  // An upload is announced as one, and never scanned.
  const RecordingHistory::Entry* sent = rig.history.Find("single.txt");
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->check, CheckResult::Clean);
}

TEST_F(SiteCommandsAgainstPyftpdlib, AFolderTreeComesWholeAndExistingFilesAreAskedAbout) {
  fs::create_directories(OnServer("tree/sub folder/deeper"));
  fs::create_directories(OnServer("tree/empty"));
  WriteWhole(OnServer("tree/top.txt"), "top\n");
  WriteWhole(OnServer("tree/sub folder/data.bin"), BinaryBytes(70000));
  WriteWhole(OnServer("tree/sub folder/deeper/last"), "last\n");
  WriteWhole(OnServer("beside.txt"), "beside\n");
  SiteRig rig;
  rig.doc.doc.GetSite()->transferConnections = 3;
  ASSERT_TRUE(rig.Open(Address()));

  rig.Select({"tree", "beside.txt"});
  ASSERT_TRUE(rig.commands.Retrieve(false));
  ASSERT_TRUE(RunLoopUntil([&] { return !rig.commands.JobRunning() && rig.Idle(); })) << rig.log.Text();
  EXPECT_EQ(ReadWhole(rig.Download("tree/sub folder/data.bin")), ReadWhole(OnServer("tree/sub folder/data.bin")));
  EXPECT_EQ(ReadWhole(rig.Download("tree/sub folder/deeper/last")), "last\n");
  EXPECT_EQ(ReadWhole(rig.Download("beside.txt")), "beside\n");
  EXPECT_TRUE(fs::is_directory(rig.Download("tree/empty")));
  EXPECT_TRUE(rig.dialog.isHidden());
  EXPECT_TRUE(rig.prompter.conflicts.empty());

  // Again, over a file changed here: asked about, and skipped for all, nothing is replaced.
  WriteWhole(rig.Download("tree/top.txt"), "mine\n");
  rig.prompter.conflictAnswer = {ConflictDecision::Skip, true};
  rig.Select({"tree"});
  ASSERT_TRUE(rig.commands.Retrieve(false));
  ASSERT_TRUE(RunLoopUntil([&] { return !rig.commands.JobRunning() && rig.Idle(); })) << rig.log.Text();
  EXPECT_EQ(rig.prompter.conflicts.size(), 1u) << "one answer for all";
  EXPECT_EQ(ReadWhole(rig.Download("tree/top.txt")), "mine\n");
}

TEST_F(SiteCommandsAgainstPyftpdlib, RetrieveAsTakesTheOtherTransferType) {
  WriteWhole(OnServer("lines.txt"), "a\r\nb\r\n");
  SiteRig rig;
  ASSERT_TRUE(rig.Open(Address()));
  rig.doc.doc.GetSite()->transferType = TransferType::Ascii;
  rig.Select({"lines.txt"});
  struct Step {
    bool otherType;
    const char* type;
  };
  for (const Step& step : {Step{false, "TYPE A"}, Step{true, "TYPE I"}, Step{false, "TYPE A"}}) {
    const std::size_t before = rig.log.Text().size();
    const std::size_t entries = rig.history.entries.size();
    ASSERT_TRUE(rig.commands.Retrieve(step.otherType));
    ASSERT_TRUE(RunLoopUntil([&] { return rig.history.entries.size() == entries + 1 && rig.Idle(); }));
    EXPECT_THAT(rig.log.Text().substr(before), HasSubstr(step.type));
  }
}

TEST_F(SiteCommandsAgainstPyftpdlib, AFolderAndAFileGoInOneDeleteWithOneRefresh) {
  fs::create_directories(OnServer("old"));
  WriteWhole(OnServer("gone.txt"), "bye\n");
  WriteWhole(OnServer("kept.txt"), "stay\n");
  SiteRig rig;
  ASSERT_TRUE(rig.Open(Address()));

  // No: nothing goes. The question comes once the folders are listed, and counts it all.
  rig.Select({"old", "gone.txt"});
  rig.prompter.yesNo = {false};
  ASSERT_TRUE(rig.commands.DeleteSelection());
  ASSERT_TRUE(RunLoopUntil([&] { return !rig.commands.JobRunning(); }));
  ASSERT_EQ(rig.prompter.questions.size(), 1u);
  EXPECT_EQ(rig.prompter.questions.back(), "Are you sure you want to remove 1 file and 1 folder?");
  EXPECT_TRUE(fs::exists(OnServer("old")));
  EXPECT_TRUE(fs::exists(OnServer("gone.txt")));

  const std::size_t logBefore = rig.log.Text().size();
  rig.prompter.yesNo = {true};
  ASSERT_TRUE(rig.commands.DeleteSelection());
  ASSERT_TRUE(RunLoopUntil([&] { return !rig.commands.JobRunning() && rig.Idle() && !rig.Shows("gone.txt") &&
                                        !rig.Shows("old"); }))
      << rig.log.Text();
  EXPECT_FALSE(fs::exists(OnServer("old")));
  EXPECT_FALSE(fs::exists(OnServer("gone.txt")));
  EXPECT_TRUE(rig.Shows("kept.txt"));
  // The job's own connections log only their errors; the main one lists once at the end.
  const std::string log = rig.log.Text().substr(logBefore);
  // A typed address is a new site, which lists with MLSD where the server offers it.
  std::size_t lists = 0;
  for (const char* command : {"\r\nLIST", "\r\nMLSD"}) {
    for (std::size_t at = log.find(command); at != std::string::npos; at = log.find(command, at + 1)) ++lists;
  }
  EXPECT_EQ(lists, 1u) << log;

  // One item asks in the singular.
  rig.Select({"kept.txt"});
  rig.prompter.yesNo = {false};
  rig.commands.DeleteSelection();
  EXPECT_EQ(rig.prompter.questions.back(), "Are you sure you want to remove this item?");
}

TEST_F(SiteCommandsAgainstPyftpdlib, TheDeleteKeyInTheTreeRemovesThatFolderButNeverTheTopOne) {
  fs::create_directories(OnServer("branch"));
  SiteRig rig;
  ASSERT_TRUE(rig.Open(Address()));
  CFolderTree& tree = const_cast<CFolderTree&>(rig.doc.doc.Model().Tree());
  const NodeId top = tree.FindByPath("/", false).item;
  const NodeId branch = tree.FindByPath("/branch", false).item;
  ASSERT_NE(branch, kNoNode);

  EXPECT_FALSE(rig.commands.DeleteTreeFolder(top));
  EXPECT_TRUE(rig.prompter.questions.empty()) << "the top folder is not even offered";

  rig.prompter.yesNo = {true};
  ASSERT_TRUE(rig.commands.DeleteTreeFolder(branch));
  EXPECT_EQ(rig.prompter.questions.back(), "Are you sure you want to remove this item?");
  ASSERT_TRUE(RunLoopUntil([&] { return rig.Idle() && !rig.Shows("branch"); })) << rig.log.Text();
  EXPECT_THAT(rig.log.Text(), HasSubstr("RMD /branch"));
  EXPECT_FALSE(fs::exists(OnServer("branch")));
}

// From a UNIX listing line or, on a site that lists with MLSD, from its mode fact.
std::string ShownPermissions(const SelectedItem& item) {
  const std::optional<PermissionBits> bits = PermissionsOfLine(item.listingLine);
  return bits ? PermissionText(*bits) : std::string();
}

TEST_F(SiteCommandsAgainstPyftpdlib, PermissionsShowWhatTheServerAgreedToAndSurviveTheRelisting) {
  WriteWhole(OnServer("perm.txt"), "p\n");
  ::chmod(OnServer("perm.txt").c_str(), 0644);
  SiteRig rig;
  ASSERT_TRUE(rig.Open(Address()));

  rig.Select({"perm.txt"});
  ASSERT_TRUE(rig.commands.ShowProperties());
  ASSERT_EQ(rig.prompter.properties.size(), 1u);
  const PropertiesRequest request = rig.prompter.properties.front();
  EXPECT_EQ(request.general.name, "perm.txt");
  EXPECT_EQ(request.general.location, "/");
  ASSERT_TRUE(request.permissions.has_value());
  EXPECT_EQ(PermissionText(*request.permissions), "rw-r--r--");

  PermissionBits bits = *request.permissions;
  bits[6] = false;  // Others may no longer read
  request.applyPermissions(bits);
  ASSERT_TRUE(RunLoopUntil([&] {
    return ShownPermissions(rig.commands.SelectedItems().front()) == "rw-r-----";
  })) << rig.log.Text();
  EXPECT_THAT(rig.log.Text(), HasSubstr("SITE CHMOD 640 perm.txt"));
  EXPECT_EQ(fs::status(OnServer("perm.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  Relist(rig);
  rig.Select({"perm.txt"});
  ASSERT_EQ(rig.commands.SelectedItems().size(), 1u);
  EXPECT_EQ(ShownPermissions(rig.commands.SelectedItems().front()), "rw-r-----");
}

TEST_F(SiteCommandsAgainstPyftpdlib, ARefusedChmodListsTheFolderAgainInsteadOfShowingAChange) {
  WriteWhole(OnServer("vanishing.txt"), "v\n");
  ::chmod(OnServer("vanishing.txt").c_str(), 0644);
  SiteRig rig;
  ASSERT_TRUE(rig.Open(Address()));
  rig.Select({"vanishing.txt"});
  const std::vector<SelectedItem> items = rig.commands.SelectedItems();
  // The file goes behind the client's back: the server refuses the change.
  fs::remove(OnServer("vanishing.txt"));
  const std::optional<PermissionBits> shown = PermissionsOfLine(items.front().listingLine);
  ASSERT_TRUE(shown.has_value()) << items.front().listingLine;
  PermissionBits bits = *shown;
  bits[2] = true;
  rig.commands.ApplyPermissions(items, rig.doc.doc.Model().ShownFolder(), bits);
  ASSERT_TRUE(RunLoopUntil([&] { return rig.Idle() && !rig.Shows("vanishing.txt"); })) << rig.log.Text();
  EXPECT_THAT(rig.log.Text(), HasSubstr("SITE CHMOD 744 vanishing.txt"));
}

TEST_F(SiteCommandsAgainstPyftpdlib, SystemCommandsAndFolderNamesAreSentAndRemembered) {
  SiteRig rig;
  ASSERT_TRUE(rig.Open(Address()));

  rig.prompter.systemCommand = "HELP";
  ASSERT_TRUE(rig.commands.SystemCommand());
  ASSERT_TRUE(RunLoopUntil([&] { return rig.log.Text().find("214") != std::string::npos; })) << rig.log.Text();
  EXPECT_THAT(rig.log.Text(), HasSubstr("SITE HELP"));
  EXPECT_EQ(ReadRecentTexts(kSystemCommandList), std::vector<std::string>{"HELP"});

  rig.prompter.folderName = "fresh";
  ASSERT_TRUE(rig.commands.CreateFolder());
  EXPECT_EQ(rig.prompter.captions.back(), "Create New Folder");
  ASSERT_TRUE(RunLoopUntil([&] { return rig.Idle() && rig.Shows("fresh"); })) << rig.log.Text();
  EXPECT_TRUE(fs::is_directory(OnServer("fresh")));

  ASSERT_TRUE(rig.commands.ChangeFolder());
  EXPECT_EQ(rig.prompter.captions.back(), "Change Folder");
  ASSERT_TRUE(RunLoopUntil([&] { return rig.doc.doc.Engine().IsCurrentFolder("/fresh"); })) << rig.log.Text();
  EXPECT_EQ(ReadRecentTexts(kFolderCreateList), std::vector<std::string>{"fresh"});
  EXPECT_EQ(ReadRecentTexts(kFolderChangeList), std::vector<std::string>{"fresh"});

  // The next time the dialog offers what was typed.
  rig.prompter.folderName.reset();
  rig.commands.CreateFolder();
  EXPECT_EQ(rig.prompter.recentShown, std::vector<std::string>{"fresh"});
}

TEST_F(SiteCommandsAgainstPyftpdlib, ATextFileIsViewedFromAPrivateFolderWithoutANotice) {
  WriteWhole(OnServer("readme.txt"), "line one\r\nline two\r\n");
  SiteRig rig;
  ASSERT_TRUE(rig.Open(Address()));
  rig.Select({"readme.txt"});
  ASSERT_TRUE(rig.commands.ViewTextFile());
  ASSERT_TRUE(RunLoopUntil([&] { return !rig.viewer.started.empty(); })) << rig.log.Text();
  EXPECT_THAT(rig.log.Text(), HasSubstr("TYPE A"));
  const auto& [path, text] = rig.viewer.started.front();
  EXPECT_EQ(path.rfind(rig.commands.ViewerFolder(), 0), 0u) << path;
  EXPECT_EQ(text, "line one\nline two\n");
  EXPECT_EQ(rig.dialog.FromToText().toStdString().find(rig.commands.ViewerFolder()), std::string::npos);
  EXPECT_THAT(rig.dialog.FromToText().toStdString(), HasSubstr("Text Viewer"));
  EXPECT_TRUE(rig.history.entries.empty());
  EXPECT_FALSE(fs::exists(rig.Download("readme.txt")));
}

// The virus check of downloads: a file carrying the test signature is flagged in the history
// and never opened, a clean document is opened, and without a database nothing is clean.
TEST_F(SiteCommandsAgainstPyftpdlib, EveryDownloadIsCheckedAndOnlyACleanDocumentIsOpened) {
  WriteWhole(OnServer("eicar.txt"), "prefix " + EicarTestString() + " suffix\n");
  WriteWhole(OnServer("clean.txt"), "nothing to see\n");
  struct Case {
    const char* what;
    bool database;
    CheckResult flagged, clean;
    bool cleanOpened;
  };
  for (const Case& c : {Case{"with the test database", true, CheckResult::Found, CheckResult::Clean, true},
                        Case{"without a database", false, CheckResult::NotExamined, CheckResult::NotExamined, false}}) {
    SCOPED_TRACE(c.what);
    SiteRig rig;
    if (!c.database) fs::remove_all(rig.database);
    ASSERT_TRUE(rig.Open(Address()));
    rig.Select({"eicar.txt", "clean.txt"});
    ASSERT_TRUE(rig.commands.Retrieve(false));
    ASSERT_TRUE(RunLoopUntil([&] { return rig.history.entries.size() == 2; })) << rig.log.Text();
    ASSERT_NE(rig.history.Find("eicar.txt"), nullptr);
    EXPECT_EQ(rig.history.Find("eicar.txt")->check, c.flagged);
    EXPECT_EQ(rig.history.Find("clean.txt")->check, c.clean);
    EXPECT_EQ(rig.opener.opened.size(), c.cleanOpened ? 1u : 0u);
    for (const std::string& opened : rig.opener.opened) EXPECT_THAT(opened, HasSubstr("clean.txt"));
    ASSERT_TRUE(rig.WaitIdle());
    // A find stops the user with a box; files that could not be examined do not.
    EXPECT_EQ(rig.prompter.warnings.size(), c.database ? 1u : 0u);
    EXPECT_FALSE(rig.dialog.IsScanning());
  }
}

// Without a database a download of many files gives one line in the status bar and the
// log, not a box per file; several finds in one download share one box.
TEST_F(SiteCommandsAgainstPyftpdlib, ADownloadOfManyFilesGivesOneVirusNotice) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back("file" + std::to_string(i) + ".txt");
    WriteWhole(OnServer(names.back()), i % 20 == 0 ? EicarTestString() : "plain " + std::to_string(i));
  }
  for (const bool database : {false, true}) {
    SCOPED_TRACE(database ? "with the test database" : "without a database");
    SiteRig rig;
    if (!database) fs::remove_all(rig.database);
    ASSERT_TRUE(rig.Open(Address()));
    rig.Select(names);
    ASSERT_TRUE(rig.commands.Retrieve(false));
    ASSERT_TRUE(RunLoopUntil([&] { return rig.history.entries.size() == names.size() && rig.Idle(); }))
        << rig.log.Text();
    if (database) {
      ASSERT_EQ(rig.prompter.warnings.size(), 1u);
      EXPECT_THAT(rig.prompter.warnings.front(), HasSubstr("2 downloaded files contain viruses"));
      EXPECT_THAT(rig.prompter.warnings.front(), HasSubstr("file20.txt"));
    } else {
      EXPECT_TRUE(rig.prompter.warnings.empty());
      EXPECT_THAT(rig.log.Text(), HasSubstr("40 downloaded files could not be checked for viruses"));
      EXPECT_THAT(rig.doc.doc.ShownStatus().text, HasSubstr("40 downloaded files could not be checked"));
    }
  }
}

}  // namespace
