// The ftp program object started against pyftpdlib on loopback, offscreen: the explorer
// window lists a folder, the commands follow the site's state, and pictures of the main
// window in each view mode, the About box, the tip and the customise page are saved under
// build/screenshots/ for a person to look at.
#include "framework/about/AboutBox.h"
#include "framework/frame/ToolbarCustomizePage.h"
#include "framework/net/SocketErrorPrompter.h"
#include "framework/tips/TipDialog.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/frame/MainFrame.h"
#include "ftp/app/log/MainCommLog.h"
#include "ftp/app/program/FtpApp.h"
#include "ftp/app/program/ProgramTexts.h"
#include "ftp/app/views/FLView.h"
#include "tests/fixtures/QuietDocPrompter.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <QAccessible>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using namespace ftpcmd;

QString ShotPath(const QString& name) {
  const QString folder = QStringLiteral(VELMORA_BINARY_DIR "/screenshots");
  QDir().mkpath(folder);
  return folder + "/" + name + ".png";
}

void Save(QWidget& widget, const QString& name) {
  QPixmap shot = widget.grab();
  ASSERT_FALSE(shot.isNull()) << name.toStdString();
  EXPECT_TRUE(shot.save(ShotPath(name))) << name.toStdString();
}

void Fill(const std::string& root) {
  namespace fs = std::filesystem;
  fs::create_directories(root + "/pub/docs");
  fs::create_directories(root + "/pub/images");
  fs::create_directories(root + "/pub/incoming");
  const std::pair<const char*, int> files[] = {
      {"readme.txt", 1200}, {"release-notes.html", 5400}, {"suite-setup.tar.gz", 90000},
      {"logo.png", 3100},   {"manual.pdf", 64000},        {"checksums.md5", 180},
  };
  for (const auto& [name, size] : files) {
    std::ofstream(root + "/pub/" + name) << std::string(size_t(size), 'x');
  }
}

std::vector<std::string> Names(const CFtpApp& app) {
  std::vector<std::string> names;
  for (const FileRow& row : app.Document()->Model().Files().Rows()) names.push_back(row.name);
  return names;
}

class ExplorerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server.Start()) GTEST_SKIP() << server.Error();
    Fill(server.Root());
  }
  void StartAt(const std::string& folder) {
    std::string address = "ftp://127.0.0.1:" + std::to_string(server.Port()) + folder;
    ASSERT_TRUE(app.StartApplication({address}));
    ASSERT_TRUE(app.StartProgram());
    ASSERT_NE(app.Frame(), nullptr);
    app.SetDocPrompter(&prompter);
    app.Frame()->resize(960, 640);
    // Refresh is offered as soon as the listing is asked for, and a loaded machine may
    // deliver the listing in several pieces: only an idle engine means the folder is in, and
    // the window hears of the idle state by a posted report, after which Stop goes grey.
    ASSERT_TRUE(testing_support::RunLoopUntil([this] {
      std::vector<std::string> names = Names(app);
      return std::find(names.begin(), names.end(), "readme.txt") != names.end() &&
             app.Commands().QueryCommand(kViewRefresh).enabled &&
             app.Document()->Engine().Current() == nullptr && !app.Commands().QueryCommand(kStop).enabled;
    })) << "the folder was never listed, or the window never came to rest";
  }

  TempSettings settings;
  test_servers::PyftpdlibServer server;
  QuietDocPrompter prompter;
  CFtpApp app;
};

TEST_F(ExplorerTest, TheWindowListsTheFolderOfTheAddressAndFollowsItsState) {
  StartAt("/pub");
  CMainFrame& frame = *app.Frame();
  EXPECT_TRUE(frame.windowTitle().contains(QStringLiteral("127.0.0.1"))) << frame.windowTitle().toStdString();
  std::vector<std::string> names = Names(app);
  for (const char* expected : {"docs", "images", "incoming", "manual.pdf", "logo.png"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  EXPECT_NE(app.Log()->Lines().LineCount(), 0u) << "the session log shows the login";
  // A screen reader reads the log's text, where every error goes.
  QAccessibleInterface* log = QAccessible::queryAccessibleInterface(app.Log());
  ASSERT_TRUE(log && log->textInterface());
  const QString logText = log->textInterface()->text(0, log->textInterface()->characterCount());
  EXPECT_TRUE(logText.contains(QStringLiteral("230"))) << "the login's reply is heard";
  // Idle and listed: Refresh and Close are offered, Stop is not; with no file selected
  // Retrieve stays grey.
  EXPECT_TRUE(app.Commands().QueryCommand(kFileClose).enabled);
  EXPECT_FALSE(app.Commands().QueryCommand(kStop).enabled);
  EXPECT_FALSE(app.Commands().QueryCommand(kItemRetrieveFile).enabled);
  EXPECT_TRUE(app.Commands().QueryCommand(kViewDetails).checked) << "ListType 3 opens in details";

  // Sorting by size through the menu command keeps folders first.
  ASSERT_TRUE(app.Commands().SendCommand(kSortBySize));
  names = Names(app);
  EXPECT_EQ(names.back(), "suite-setup.tar.gz");

  const std::pair<int, const char*> modes[] = {
      {kViewLargeIcons, "explorer-large-icons"},
      {kViewSmallIcons, "explorer-small-icons"},
      {kViewList, "explorer-list"},
      {kViewDetails, "explorer-details"},
  };
  for (const auto& [mode, shot] : modes) {
    ASSERT_TRUE(app.Commands().SendCommand(mode));
    EXPECT_TRUE(app.Commands().QueryCommand(mode).checked) << shot;
    frame.UpdateActions();
    testing_support::RunLoopFor(std::chrono::milliseconds(60));
    Save(frame, QString::fromLatin1(shot));
  }

  ASSERT_TRUE(app.Commands().SendCommand(kFileClose));
  EXPECT_FALSE(app.Commands().QueryCommand(kViewRefresh).enabled);
  EXPECT_TRUE(Names(app).empty());
}

TEST(ProgramWindows, AboutTipAndCustomisePage) {
  TempSettings settings;
  CAboutBox about({"Orbelink FTP", "app/ftp", true, "", ""});
  // This build's version and day, not a stamp of long ago.
  const auto* product = about.findChild<QLabel*>(QStringLiteral("productText"));
  const auto* stamp = about.findChild<QLabel*>(QStringLiteral("buildStamp"));
  ASSERT_TRUE(product && stamp);
  EXPECT_TRUE(product->text().contains(QStringLiteral("Version " VELMORA_PROJECT_VERSION))) << product->text().toStdString();
  EXPECT_TRUE(stamp->text().startsWith(QStringLiteral("Built ") + QDate::currentDate().toString(Qt::ISODate).left(3)))
      << stamp->text().toStdString();
  about.show();
  testing_support::RunLoopFor(std::chrono::milliseconds(30));
  Save(about, QStringLiteral("about-box"));

  CTipDialog tip(TipSource{ftp_program_text::kFirstTip, {}, {}}, FtpProgramTexts(), "Orbelink FTP");
  EXPECT_EQ(tip.Tips().Count(), 9);
  tip.show();
  testing_support::RunLoopFor(std::chrono::milliseconds(30));
  Save(tip, QStringLiteral("tip-of-the-day"));

  CFtpApp app;
  ASSERT_TRUE(app.StartApplication({}));
  ASSERT_TRUE(app.StartProgram());
  // A connection that fails offers Ping in its retry box.
  ASSERT_NE(CurrentSocketErrorPrompter(), nullptr);
  EXPECT_TRUE(CurrentSocketErrorPrompter()->PingAvailable());
  MOCompl page(app.Frame()->Toolbars(), [&app](int id) { return app.Frame()->CommandText(id); });
  page.resize(560, 420);
  page.show();
  testing_support::RunLoopFor(std::chrono::milliseconds(30));
  Save(page, QStringLiteral("toolbar-customise-page"));
  Save(*app.Frame(), QStringLiteral("explorer-no-site"));
}

}  // namespace
