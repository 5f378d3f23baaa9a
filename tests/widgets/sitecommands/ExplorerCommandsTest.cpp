// The item commands in the running program against pyftpdlib, offscreen: a file chosen in
// the file list is retrieved through the command chain, checked for viruses and listed in
// the main window's transfer history; Up One Level climbs the tree and stops below the host.

#include "framework/history/SummaryWnd.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/frame/MainFrame.h"
#include "ftp/app/frame/TransferNotices.h"
#include "ftp/app/program/FtpApp.h"
#include "ftp/app/views/DLView.h"
#include "ftp/app/views/FLView.h"
#include "ftp/app/views/FileRowModel.h"
#include "tests/fixtures/QuietDocPrompter.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"

#include <QDir>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace ftpcmd;
using testing_support::RunLoopUntil;

// Runs the whole program against a local FTP server and sends it item commands through the same
// command chain it uses itself. SetUp fills the server's folder and writes the settings, StartAt
// then starts the program on a folder and waits for its listing, and SelectInList picks the file a
// command will act on. Network work finishes in the event loop, so the tests wait for a condition
// after each command instead of reading results at once.
class ExplorerCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is not run, so a machine without a working
    // server reports a skip and not a failure.
    if (!server_.Start()) GTEST_SKIP() << server_.Error();
    std::filesystem::create_directories(server_.Root() + "/pub");
    WriteWhole(server_.Root() + "/pub/readme.txt", "read me first\n");
    downloads_ = settings_.Folder() + "/downloads";
    const std::string database = settings_.Folder() + "/virusdb";
    QDir().mkpath(QString::fromStdString(downloads_));
    QDir().mkpath(QString::fromStdString(database));
    // A signature that nothing here matches: the check runs and finds the file clean.
    WriteWhole(database + "/test.ndb", "Velmora.Test.Nothing:0:*:00ff00ff00ff00ff00ff\n");
    // These values are written before StartAt starts the program. They send downloads to the
    // temporary folder, turn on the virus check and the history window, and keep the run from
    // launching the file or playing a sound.
    CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
    general.SetString("DownloadPath", downloads_);
    general.SetString("VirusDatabaseFolder", database);
    general.SetDword("ScanFiles", 1);
    general.SetDword("DisplayTransferHistory", 1);
    general.SetDword("AutoLaunchDownload", 0);
    general.SetDword("NotifyPlaySound", 0);
  }

  void StartAt(const std::string& folder) {
    ASSERT_TRUE(app_.StartApplication({"ftp://127.0.0.1:" + std::to_string(server_.Port()) + folder}));
    ASSERT_TRUE(app_.StartProgram());
    app_.SetDocPrompter(&prompter_);
    app_.Frame()->resize(900, 600);
    // The listing arrives through the event loop. Waiting for Refresh to be enabled as well keeps
    // a test from sending its command while the program still refuses commands.
    ASSERT_TRUE(RunLoopUntil([&] {
      return app_.Document()->Model().Files().IndexOf("readme.txt") && app_.Commands().QueryCommand(kViewRefresh).enabled;
    }));
  }

  void SelectInList(const std::string& name) {
    FLView& list = *app_.ListView();
    const std::optional<std::size_t> row = app_.Document()->Model().Files().IndexOf(name);
    ASSERT_TRUE(row.has_value()) << name;
    // The file's index in the document's model is used directly as the list row, which holds only
    // while the list shows files in the model's order.
    const QModelIndex index = list.RowModel()->index(static_cast<int>(*row), 0);
    // Replaces any earlier selection and takes the full row, not just the first column.
    list.ListCtrl()->SelectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  // Order matters here: the temporary settings are in place before app_ is constructed, and app_,
  // declared last, is destroyed first, while the prompter and the server it uses still exist.
  TempSettings settings_;
  test_servers::PyftpdlibServer server_;
  std::string downloads_;
  QuietDocPrompter prompter_;
  CFtpApp app_;
};

TEST_F(ExplorerCommands, ARetrievedFileIsCheckedAndListedInTheHistory) {
  StartAt("/pub");
  EXPECT_FALSE(app_.Commands().QueryCommand(kItemRetrieveFile).enabled) << "nothing is selected yet";
  SelectInList("readme.txt");
  ASSERT_TRUE(app_.Commands().QueryCommand(kItemRetrieveFile).enabled);
  ASSERT_TRUE(app_.Commands().SendCommand(kItemRetrieveFile));

  CLazySummaryHistory& history = app_.Frame()->Notices().History();
  // The history window is created lazily, so the pointer is tested for null before its entries are
  // counted.
  ASSERT_TRUE(RunLoopUntil([&] { return history.Window() != nullptr && history.Window()->EntryCount() == 1; }));
  EXPECT_EQ(ReadWhole(downloads_ + "/readme.txt"), "read me first\n");
  CSummaryWnd& window = *history.Window();
  EXPECT_EQ(window.EntryPath(0), downloads_ + "/readme.txt");
  EXPECT_TRUE(window.isVisible());
  // Gives the window time to paint before it is captured.
  testing_support::RunLoopFor(std::chrono::milliseconds(50));
  testing_support::SaveScreenshot(window, "transfer-history-after-retrieve");
}

TEST_F(ExplorerCommands, UpOneLevelClimbsToTheTopFolderAndNoFurther) {
  StartAt("/pub");
  ASSERT_TRUE(app_.Commands().QueryCommand(kItemUpOneLevel).enabled);
  ASSERT_TRUE(app_.Commands().SendCommand(kItemUpOneLevel));
  CFtpDoc& doc = *app_.Document();
  // Waits for both the shown folder and its listing, so the command state below is read after the
  // move to "/" has finished. An empty path compares unequal and just keeps the loop waiting.
  ASSERT_TRUE(RunLoopUntil([&] {
    return doc.Model().Tree().FullPath(doc.Model().ShownFolder(), 1024) == std::optional<std::string>("/") &&
           doc.Model().Files().IndexOf("pub").has_value();
  }));
  EXPECT_FALSE(app_.Commands().QueryCommand(kItemUpOneLevel).enabled) << "the top folder's parent is the host";
}

}  // namespace
