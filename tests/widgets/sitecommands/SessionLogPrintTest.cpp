// The session log of the running program prints from its FTP Site menu, through the print
// dialog and the preview, once a connection has put lines into it.
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/frame/MainFrame.h"
#include "ftp/app/log/MainCommLog.h"
#include "ftp/app/program/FtpApp.h"
#include "tests/fixtures/QuietDocPrompter.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/widgets/textview/FakeTextViewPrompter.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ftpcmd;
using testing_support::RunLoopUntil;

TEST(SessionLogPrint, TheLogPrintsFromTheSiteMenuAndInThePreview) {
  TempSettings settings;
  test_servers::PyftpdlibServer server;
  // A machine that cannot run the server skips the test, since that says nothing about printing.
  if (!server.Start()) GTEST_SKIP() << server.Error();
  QuietDocPrompter prompter;
  CFtpApp app;
  ASSERT_TRUE(app.StartApplication({"ftp://127.0.0.1:" + std::to_string(server.Port()) + "/"}));
  ASSERT_TRUE(app.StartProgram());
  app.SetDocPrompter(&prompter);
  // This prompter turns the chosen printer into a PDF file at printTo, so no dialog blocks the
  // test and the file size shows whether anything was painted.
  framework::FakeTextViewPrompter printing;
  QTemporaryDir dir;
  printing.printTo = dir.filePath("log.pdf").toStdString();
  app.Log()->SetPrompter(&printing);
  // The connection advances only while the event loop runs, so the test waits here until the print
  // command becomes enabled.
  ASSERT_TRUE(RunLoopUntil([&] { return app.Commands().QueryCommand(kFilePrint).enabled; }));

  QMenu* siteMenu = app.Frame()->menuBar()->actions().front()->menu();
  // popup() returns at once, where exec() would block; the short loop run after it lets the menu
  // paint before the screenshot.
  siteMenu->popup(app.Frame()->mapToGlobal(QPoint(0, 20)));
  testing_support::RunLoopFor(std::chrono::milliseconds(20));
  testing_support::SaveScreenshot(siteMenu->grab(), "ftp-site-menu-print");
  siteMenu->close();

  EXPECT_TRUE(app.Commands().SendCommand(kFilePrint));
  EXPECT_EQ(printing.printersAsked, 1);
  EXPECT_GT(QFileInfo(QString::fromStdString(printing.printTo)).size(), 0);
  // The preview writes to the same path. Were the first PDF left there, the last size check would
  // pass even if the preview painted nothing.
  QFile::remove(QString::fromStdString(printing.printTo));
  EXPECT_TRUE(app.Commands().SendCommand(kFilePrintPreview));
  EXPECT_EQ(printing.previews, 1);
  EXPECT_GT(QFileInfo(QString::fromStdString(printing.printTo)).size(), 0);
}

}  // namespace
