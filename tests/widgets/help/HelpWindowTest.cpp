// The help as the user meets it: F1 and the Help menu of the ftp window, F1 on a highlighted
// menu item, and each dialog's Help button open the help window on the page (and place)
// that describes them; the window's contents, index and search find the pages.
#include "framework/help/HelpBook.h"
#include "framework/help/HelpTopics.h"
#include "framework/help/HelpWindow.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/frame/MainFrame.h"
#include "ftp/app/optionsui/NewSiteDialog.h"
#include "ftp/app/optionsui/OptionsSheet.h"
#include "ftp/app/program/FtpApp.h"
#include "ftp/app/tlsprompt/CertificateDialog.h"
#include "ftp/app/wizard/ConnectWizard.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhatsThisWalker.h"
#include "tests/widgets/options/OptionsRig.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace ftpcmd;

QString Shown() {
  framework::CHelpWindow* window = framework::OpenHelpWindow();
  return window && window->isVisible() ? window->CurrentTopic() : QString();
}

framework::HelpBook Book() { return framework::HelpBook::Load(framework::HelpFolder()); }

QPushButton* HelpButtonOf(QWidget& dialog) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (QString(button->text()).remove(QLatin1Char('&')) == QStringLiteral("Help") && button->isVisible()) return button;
  }
  return nullptr;
}

TEST(HelpWindow, TheFtpWindowsKeysAndMenusOpenTheirPages) {
  TempSettings settings;
  CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("TipOfTheDay", 0);
  CFtpApp app;
  ASSERT_TRUE(app.StartApplication({}));
  ASSERT_TRUE(app.StartProgram());
  CMainFrame& frame = *app.Frame();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

  // Its panes and tool bar buttons tell what they are, too.
  EXPECT_EQ(testing_support::ControlsWithoutWhatsThis(&frame).join(", ").toStdString(), "");

  QTest::keyClick(&frame, Qt::Key_F1);
  EXPECT_EQ(Shown(), "ftp.html");
  frame.Action(kSuiteHelpTopics)->trigger();
  EXPECT_EQ(Shown(), "velmora-suite.html");

  // F1 on a highlighted item of an open menu: that command's place on the menus page.
  QMenu* site = frame.menuBar()->actions().front()->menu();
  ASSERT_NE(site, nullptr);
  site->popup(frame.mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(site));
  site->setActiveAction(frame.Action(kFileOpen));
  QTest::keyClick(site, Qt::Key_F1);
  EXPECT_EQ(Shown(), "ftp/menus.html#command-57601");
  EXPECT_FALSE(site->isVisible());
  framework::OpenHelpWindow()->close();
}

TEST(HelpWindow, EachDialogsHelpButtonOpensItsPlace) {
  OptionsRig rig;
  SiteSettings site = rig.Fresh();
  struct Case {
    const char* expected;
    std::function<std::unique_ptr<QWidget>()> make;
  };
  const std::vector<Case> cases = {
      {"ftp/options.html#firewall",
       [&]() -> std::unique_ptr<QWidget> {
         auto sheet = std::make_unique<ftp_options::COptionsSheet>(rig.options, rig.services, nullptr);
         sheet->show();
         sheet->Tabs()->setCurrentWidget(sheet->Tabs()->widget(2));
         return sheet;
       }},
      {"ftp/new-site.html",
       [&]() -> std::unique_ptr<QWidget> {
         return std::make_unique<ftp_options::CNewSiteDialog>(site, ftp_options::StoredRecentSites(*rig.protector),
                                                              nullptr);
       }},
      {"ftp/wizard.html#step-175",
       [&]() -> std::unique_ptr<QWidget> {
         auto wizard = std::make_unique<ftp_wizard::CConnectWizard>(nullptr);
         wizard->show();
         wizard->Next();
         return wizard;
       }},
      {"ftp/security.html#certificate",
       [&]() -> std::unique_ptr<QWidget> { return std::make_unique<CCertificateDialog>(CertificatePrompt{}); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QWidget> dialog = c.make();
    dialog->show();
    QPushButton* help = HelpButtonOf(*dialog);
    ASSERT_NE(help, nullptr) << c.expected;
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(Shown(), c.expected);
    // The place exists on the page, so the reader lands on it rather than on the top.
    const QString page = QString(c.expected).section('#', 0, 0);
    const QString anchor = QString(c.expected).section('#', 1);
    EXPECT_FALSE(Book().TitleOf(page).isEmpty()) << c.expected;
    if (!anchor.isEmpty()) {
      EXPECT_EQ(Book().PageWithAnchor(anchor), page) << c.expected;
    }
  }
  framework::OpenHelpWindow()->close();
}

TEST(HelpWindow, ContentsIndexAndSearchFindThePages) {
  const framework::HelpBook book = Book();
  ASSERT_FALSE(book.IsEmpty()) << framework::HelpFolder().toStdString();
  // Every page the contents name exists and has a title of its own.
  for (const framework::HelpContentsEntry& entry : book.Contents()) {
    EXPECT_NE(entry.title, entry.page) << entry.page.toStdString();
  }
  EXPECT_EQ(book.Contents().front().page, "velmora-suite.html");

  framework::ShowHelpTopic(QStringLiteral("ftp.html"));
  framework::CHelpWindow* window = framework::OpenHelpWindow();
  ASSERT_NE(window, nullptr);
  window->Tabs()->setCurrentIndex(1);
  QTest::keyClicks(window->IndexEdit(), "passive");
  ASSERT_GT(window->IndexList()->count(), 0);
  EXPECT_TRUE(window->IndexList()->item(0)->text().startsWith("passive", Qt::CaseInsensitive));
  QTest::keyClick(window->IndexEdit(), Qt::Key_Return);
  EXPECT_EQ(Shown(), "ftp/firewalls.html");
  testing_support::SaveScreenshot(*window, "help-window-index");

  window->Tabs()->setCurrentIndex(2);
  QTest::keyClicks(window->SearchEdit(), "certificate fingerprint");
  QTest::keyClick(window->SearchEdit(), Qt::Key_Return);
  ASSERT_GT(window->SearchResults()->count(), 0);
  EXPECT_EQ(window->SearchResults()->item(0)->text(), book.TitleOf("ftp/security.html"));
  EXPECT_TRUE(book.Search("nosuchwordanywhere").empty());
  testing_support::SaveScreenshot(*window, "help-window-search");

  // A page that is not there shows the contents' first page, not an empty window.
  framework::ShowHelpTopic(QStringLiteral("ftp/gone.html#nowhere"));
  EXPECT_EQ(Shown(), "velmora-suite.html");
  window->close();
}

}  // namespace
