// The Options sheet as the program opens it, with the tool bar page last, saved under
// build/screenshots/.
#include "framework/frame/ToolbarCustomizePage.h"
#include "ftp/app/frame/MainFrame.h"
#include "ftp/app/optionsui/OptionsSheet.h"
#include "ftp/app/program/FtpApp.h"
#include "tests/support/Screenshot.h"
#include "tests/widgets/options/OptionsRig.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace ftp_options {
namespace {

TEST(ProgramOptionsScreenshotTest, ToolBarPageIsTheSheetsLast) {
  OptionsRig rig;
  CFtpApp app;
  ASSERT_TRUE(app.StartApplication({}));
  ASSERT_TRUE(app.StartProgram());
  COptionsSheet sheet(rig.options, rig.services, nullptr);
  sheet.AddPage(new MOCompl(app.Frame()->Toolbars(),
                            [&app](int id) { return app.Frame()->CommandText(id); }));
  sheet.show();
  ASSERT_EQ(sheet.PageCount(), 7);
  sheet.Tabs()->setCurrentIndex(6);
  testing_support::SaveScreenshot(sheet, "options-toolbars");
}

}  // namespace
}  // namespace ftp_options
