// The finger program's help: F1 in its window opens its pages, and every control of its
// dialogs, sheets and wizard pages can be asked "What's This?".
#include "finger/app/FingerApp.h"
#include "finger/window/FingerCommands.h"
#include "finger/window/MainFrame.h"
#include "finger/window/NewFingerDialog.h"
#include "finger/window/SiteSheets.h"
#include "finger/wizard/FingerWizard.h"
#include "framework/help/HelpTopics.h"
#include "framework/help/HelpWindow.h"
#include "framework/settings/SettingsKey.h"
#include "tests/support/WhatsThisWalker.h"
#include "tests/unit/framework/TempSettings.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace finger {
namespace {

using testing_support::ControlsWithoutWhatsThis;

// Runs the finger application over temporary settings and collects the names of controls that lack
// help text. SheetMissing brings one sheet page at a time to the front and puts its tab title
// before each finding; the tests join the findings into one string and expect it to be empty, so a
// failure names the controls. The fixture has to exist before the application starts, because it
// redirects the data folder and switches off the start-up tip. Windows built from the frame's data
// live in inner blocks and are gone before the application is.
QStringList SheetMissing(framework::CBasePropertySheet& sheet) {
  QStringList missing;
  sheet.show();
  for (int i = 0; i < sheet.PageCount(); ++i) {
    // A tab widget keeps only its current page visible, so the walk is repeated for each page in
    // front.
    sheet.Tabs()->setCurrentIndex(i);
    for (const QString& control : ControlsWithoutWhatsThis(&sheet)) missing << sheet.Tabs()->tabText(i) + ": " + control;
  }
  return missing;
}

class FingerHelpTest : public ::testing::Test {
 protected:
  // The body runs after both members are built, so the temporary folder and the test's own
  // settings are already in place when it writes to them.
  FingerHelpTest() {
    // Every start refreshes the desktop registration: it goes into the test's own folder.
    qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
    // A tip dialog coming up at the start could take the keyboard from the frame that F1 is sent
    // to.
    CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("TipOfTheDay", 0);
  }
  // Members are destroyed after this body, so the variable is cleared while the folder it names
  // still exists.
  ~FingerHelpTest() override { qunsetenv("XDG_DATA_HOME"); }

  QTemporaryDir home_;
  TempSettings settings_;
};

TEST_F(FingerHelpTest, F1AndTheHelpMenuOpenTheFingerPages) {
  CFingerApp app;
  // StartProgram runs only if StartApplication succeeded, and the frame is dereferenced only after
  // both.
  ASSERT_TRUE(app.StartApplication({}) && app.StartProgram());
  CMainFrame& frame = *app.Frame();
  frame.activateWindow();
  // Activation is asynchronous; without the wait F1 could be sent before the frame has the
  // keyboard.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  EXPECT_EQ(ControlsWithoutWhatsThis(&frame).join(", ").toStdString(), "");
  QTest::keyClick(&frame, Qt::Key_F1);
  ASSERT_NE(framework::OpenHelpWindow(), nullptr);
  EXPECT_EQ(framework::OpenHelpWindow()->CurrentTopic(), "finger.html");
  ASSERT_NE(frame.Action(cmd::kSuiteHelpTopics), nullptr);
  EXPECT_TRUE(frame.Action(cmd::kSuiteHelpTopics)->isVisible());
  frame.Action(cmd::kSuiteHelpTopics)->trigger();
  EXPECT_EQ(framework::OpenHelpWindow()->CurrentTopic(), "velmora-suite.html");
  framework::OpenHelpWindow()->close();
}

TEST_F(FingerHelpTest, EveryControlOfEveryDialogHasItsText) {
  CFingerApp app;
  ASSERT_TRUE(app.StartApplication({}) && app.StartProgram());
  {
    CNewFingerDialog dialog(CRecentSites::Load());
    dialog.show();
    EXPECT_EQ(ControlsWithoutWhatsThis(&dialog).join(", ").toStdString(), "");
    EXPECT_FALSE(framework::HelpTopicOf(&dialog).isEmpty());
  }
  {
    auto sheet = MakePropertiesSheet({"alpha.example", 79, "jo"}, "Welcome.\r\n", nullptr);
    EXPECT_EQ(SheetMissing(*sheet).join(", ").toStdString(), "");
  }
  {
    // The callback holds the application by reference, so the sheet must go first; the inner block
    // sees to that.
    auto sheet = MakeOptionsSheet(app.Frame()->Toolbars(),
                                  [&app](int id) { return app.Frame()->CommandText(id); }, nullptr);
    EXPECT_EQ(SheetMissing(*sheet).join(", ").toStdString(), "");
  }
  {
    CFingerWizard wizard;
    wizard.show();
    // The wizard as a whole is walked first, then each page by itself, since a page that is not in
    // front may be missed from the outside. A control on the front page can therefore be listed
    // twice, once bare and once with the page's Id.
    QStringList missing = ControlsWithoutWhatsThis(&wizard);
    for (int i = 0; i < wizard.PageCount(); ++i) {
      for (const QString& control : ControlsWithoutWhatsThis(wizard.Page(i))) {
        missing << QString::number(wizard.Page(i)->Id()) + ": " + control;
      }
      EXPECT_FALSE(framework::HelpTopicOf(wizard.Page(i)).isEmpty()) << wizard.Page(i)->Id();
    }
    EXPECT_EQ(missing.join(", ").toStdString(), "");
  }
}

}  // namespace
}  // namespace finger
