// The FTP Connect Wizard driven as a user would: both paths with their jumps and messages,
// turning it off for the New FTP Site dialog, and a typed address that ends connected to a
// real server.
#include "framework/dialogs/WizardSheet.h"
#include "ftp/app/document/FtpDoc.h"
#include "ftp/app/optionsui/NewSiteDialog.h"
#include "ftp/app/wizard/ConnectWizard.h"
#include "ftp/app/wizard/NewSiteChooser.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/unit/options/TestProtector.h"
#include "tests/widgets/wizard/ModalScript.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace ftp_wizard {
namespace {

// Drives the wizard with synthetic clicks and keys, then checks the page reached, the messages
// raised and the site that results. Tests using WizardRig show the wizard without a nested event
// loop, so each press can be checked at once, and RecordingPrompter collects the messages in a
// list. Tests that go through ChooseNewSite or CFtpDoc block inside modal dialogs, so a
// ModalScript must be started first to answer them from its timer. The stored wizard setting
// decides which dialog opens first, so a TempSettings is created before that setting or the wizard
// is touched.
class RecordingPrompter final : public framework::CMessagePrompter {
 public:
  void Exclaim(QWidget*, const QString& text) override { messages << text; }
  QStringList messages;
};

// On its indicator: check boxes and radio buttons take clicks on the indicator and text.
void Tick(QAbstractButton* button) {
  // The default click position is the widget's centre, which in a wide button can lie to the right
  // of its text and have no effect. Six pixels from the left edge, at half height, falls on the
  // indicator.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

struct WizardRig {
  WizardRig() { wizard.show(); }
  void Next() { Press(wizard.NextButton()); }
  void Back() { Press(wizard.BackButton()); }
  int Page() const { return wizard.CurrentPage()->Id(); }

  // Declaration order matters: the settings exist before the wizard is built, and the prompter,
  // which the wizard is given by reference, is destroyed after it.
  TempSettings settings;
  RecordingPrompter prompter;
  CConnectWizard wizard{nullptr, prompter};
};

TEST(ConnectWizardTest, DirectoryPathPicksTheListedSiteAndBackRetracesIt) {
  WizardRig rig;
  EXPECT_EQ(rig.wizard.windowTitle(), "FTP Connect Wizard");
  EXPECT_EQ(rig.Page(), kWelcome);
  rig.Next();
  ASSERT_EQ(rig.Page(), kKnowAddress);
  EXPECT_TRUE(rig.wizard.KnowAddress()->NoButton()->isChecked());
  rig.Next();
  ASSERT_EQ(rig.Page(), kTopic);
  QListWidget* topics = rig.wizard.TopicPage()->TopicList();
  EXPECT_EQ(topics->currentRow(), 0);
  topics->setCurrentRow(2);
  rig.Next();
  ASSERT_EQ(rig.Page(), kSite);
  QListWidget* sites = rig.wizard.SitePage()->SiteList();
  ASSERT_EQ(sites->count(), 2);
  sites->setCurrentRow(1);
  rig.Next();
  ASSERT_EQ(rig.Page(), kReady);
  EXPECT_TRUE(rig.wizard.FinishButton()->isVisible());
  rig.Back();
  EXPECT_EQ(rig.Page(), kSite);
  // Back shows the site page again, and its refill drops the earlier choice of row 1 for row 0.
  // The list widget itself stays the same, so the pointer taken above remains usable, but the row
  // has to be chosen again.
  EXPECT_EQ(sites->currentRow(), 0) << "the list is filled again each time it is shown";
  sites->setCurrentRow(1);
  rig.Next();
  Press(rig.wizard.FinishButton());
  EXPECT_EQ(rig.wizard.result(), QDialog::Accepted);

  // The wizard has closed by now, but the rig still owns it, so its answers can be read.
  const WizardResult result = ResultFromAnswers(rig.wizard.Answers(), SiteSettings{});
  ASSERT_EQ(result.kind, WizardResultKind::Site);
  EXPECT_EQ(result.site.hostName, "ftp.ebi.ac.uk");
  EXPECT_EQ(result.site.initialFolder, "pub/");
  EXPECT_TRUE(result.site.anonymous);
}

// Alt+N is Next on every page: the second page's choice of the list has a key of its own.
TEST(ConnectWizardTest, AltNReachesNextOnTheSecondPage) {
  WizardRig rig;
  rig.wizard.activateWindow();
  // Key presses go to the focus widget, which is null until a window of the program is active, so
  // the test stops here if activation fails.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.wizard));
  rig.Next();
  ASSERT_EQ(rig.Page(), kKnowAddress);
  // A key pressed with Alt clicks its button once the pressed look has been shown.
  auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier); };
  press(Qt::Key_Y);
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return rig.wizard.KnowAddress()->YesButton()->isChecked(); }));
  // Puts the choice back on the list, so that Alt+N below must lead to the topic page and not to
  // the address page.
  press(Qt::Key_O);
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return rig.wizard.KnowAddress()->NoButton()->isChecked(); }));
  press(Qt::Key_N);
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return rig.Page() == kTopic; }));
}

TEST(ConnectWizardTest, DoubleClickOnATopicPressesNext) {
  WizardRig rig;
  rig.Next();
  rig.Next();
  QListWidget* topics = rig.wizard.TopicPage()->TopicList();
  // The rectangle is in viewport coordinates, so the clicks are sent to the viewport and not to
  // the list itself.
  const QRect second = topics->visualItemRect(topics->item(1));
  QTest::mouseClick(topics->viewport(), Qt::LeftButton, {}, second.center());
  QTest::mouseDClick(topics->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(rig.Page(), kSite);
  // Topics count from 1 while rows count from 0: row 1 is topic 2.
  EXPECT_EQ(rig.wizard.Topic(), 2);
}

TEST(ConnectWizardTest, AddressPageRefusesWhatGivesNoSiteOrLacksALogin) {
  WizardRig rig;
  rig.Next();
  Tick(rig.wizard.KnowAddress()->YesButton());
  rig.Next();
  ASSERT_EQ(rig.Page(), kAddress);
  CAddressPage* page = rig.wizard.Address();
  EXPECT_TRUE(page->AnonymousBox()->isChecked());
  EXPECT_FALSE(page->LoginGroup()->isEnabled());

  struct Step {
    const char* address;
    // A click toggles the box, so this is true in one row only. The box then stays unticked for
    // the later rows, which need the login fields.
    bool untickAnonymous;
    const char* user;
    const char* password;
    const char* message;
  };
  const Step steps[] = {
      {"", false, "", "", "Please enter a URL."},
      {"ftp://ftp.alpha.beta/pub/readme.txt", false, "", "",
       "This address names a single file. Please enter the address of a site or of a folder."},
      {"ftp.alpha.beta", true, "", "", "Please enter a user name and password."},
      {"ftp.alpha.beta", false, "", "pw", "Please enter a user name."},
      {"ftp.alpha.beta", false, "amy", "", "Please enter a password."},
  };
  for (const Step& step : steps) {
    page->AddressEdit()->setText(step.address);
    if (step.untickAnonymous) Tick(page->AnonymousBox());
    page->UserEdit()->setText(step.user);
    page->PasswordEdit()->setText(step.password);
    // Emptied before each press, so the comparison below proves that exactly one message came from
    // this step.
    rig.prompter.messages.clear();
    rig.Next();
    EXPECT_EQ(rig.Page(), kAddress) << step.message;
    EXPECT_EQ(rig.prompter.messages, QStringList{step.message});
  }
  EXPECT_TRUE(page->LoginGroup()->isEnabled());
  // The last row left a valid address and the user amy in place, so the password is all that was
  // missing.
  page->PasswordEdit()->setText("pw");
  rig.Next();
  ASSERT_EQ(rig.Page(), kReady);
  rig.Back();
  EXPECT_EQ(rig.Page(), kAddress) << "Back returns to the page that jumped";
  rig.Back();
  EXPECT_EQ(rig.Page(), kKnowAddress);
}

TEST(ConnectWizardTest, AddressTypedThenTheListChosenUsesTheListedSite) {
  WizardRig rig;
  rig.Next();
  Tick(rig.wizard.KnowAddress()->YesButton());
  rig.Next();
  rig.wizard.Address()->AddressEdit()->setText("ftp.alpha.beta");
  rig.Next();
  ASSERT_EQ(rig.Page(), kReady);
  rig.Back();
  rig.Back();
  Tick(rig.wizard.KnowAddress()->NoButton());
  // Three presses go through topic, site and ready with row 0 left selected in both lists. The
  // typed address is still in its field, but the No choice decides which answer counts.
  rig.Next();
  rig.Next();
  rig.Next();
  Press(rig.wizard.FinishButton());
  const WizardResult result = ResultFromAnswers(rig.wizard.Answers(), SiteSettings{});
  ASSERT_EQ(result.kind, WizardResultKind::Site);
  EXPECT_EQ(result.site.hostName, "ftp.gnu.org");
}

TEST(ConnectWizardTest, TurningTheWizardOffOpensTheNewSiteDialogAndKeepsItOff) {
  TempSettings settings;
  framework::WriteWizardSetting(1);
  std::vector<std::string> notices;
  auto protector = MakeTestProtector(settings.Folder() + "/key");
  // Neither 0 nor 1, so a dialog step that never ran can't pass for a setting that was read.
  uint32_t settingWhileDialogShown = 99;
  ModalScript script;
  script.Then<CConnectWizard>([](CConnectWizard& wizard) {
    Tick(wizard.Welcome()->Switch());
    Press(wizard.FinishButton());
  });
  script.Then<ftp_options::CNewSiteDialog>([&](ftp_options::CNewSiteDialog& dialog) {
    // Read while the dialog is open, which shows that the setting was already stored when the
    // wizard closed and not only after a site was chosen.
    settingWhileDialogShown = framework::ReadWizardSetting();
    QTest::keyClicks(dialog.Form()->HostEdit(), "ftp.alpha.beta");
    Press(dialog.OkButton());
  });
  // Must come before ChooseNewSite, which doesn't return until the dialogs are closed.
  script.Start();
  const std::optional<SiteSettings> site =
      ChooseNewSite(SiteSettings{}, nullptr, ftp_options::StoredRecentSites(*protector));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(settingWhileDialogShown, 0u);
  ASSERT_TRUE(site.has_value());
  EXPECT_EQ(site->hostName, "ftp.alpha.beta");
  EXPECT_EQ(framework::ReadWizardSetting(), 0u);
}

TEST(ConnectWizardTest, WizardButtonOfTheDialogRunsTheWizard) {
  TempSettings settings;
  framework::WriteWizardSetting(0);
  auto protector = MakeTestProtector(settings.Folder() + "/key");
  ModalScript script;
  script.Then<ftp_options::CNewSiteDialog>(
      [](ftp_options::CNewSiteDialog& dialog) { Press(dialog.WizardButton()); });
  // Cancelling here leaves ChooseNewSite without a site, yet the setting checked below stays at 1.
  script.Then<CConnectWizard>([](CConnectWizard& wizard) { wizard.reject(); });
  script.Start();
  EXPECT_FALSE(ChooseNewSite(SiteSettings{}, nullptr, ftp_options::StoredRecentSites(*protector)));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(framework::ReadWizardSetting(), 1u) << "opening the wizard turns it on again";
}

// The document asks for its new site the way the program's prompter does.
class WizardDocPrompter final : public CFtpDocPrompter {
 public:
  explicit WizardDocPrompter(platform::CPasswordProtector& protector) : protector_(protector) {}
  SaveAnswer AskSaveChanges(const std::string&) override { return SaveAnswer::No; }
  std::optional<std::string> AskSavePath(const std::string&, bool) override { return std::nullopt; }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  bool AskYesNo(const std::string&) override { return false; }
  bool AskOkCancel(const std::string&) override { return false; }
  // Warnings share the list with errors, so one check for an empty list covers both.
  void ShowWarning(const std::string& text) override { errors.push_back(text); }
  void ShowNotice(const std::string&) override {}
  std::optional<SiteSettings> AskNewSite(const SiteSettings& fresh) override {
    return ChooseNewSite(fresh, nullptr, ftp_options::StoredRecentSites(protector_));
  }
  std::vector<std::string> errors;

 private:
  platform::CPasswordProtector& protector_;
};

class ConnectionListener final : public CFtpDocListener {
 public:
  void ConnectionChanged(bool loggedIn, const std::string& host) override {
    // A disconnect doesn't clear the host, so a non-empty value means that a login has succeeded
    // at some point.
    if (loggedIn) connectedTo = host;
  }
  std::string connectedTo;
};

TEST(ConnectWizardTest, TypedAddressOfALoopbackServerEndsConnected) {
  test_servers::PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  TempSettings settings;
  framework::WriteWizardSetting(1);
  auto protector = MakeTestProtector(settings.Folder() + "/key");
  WizardDocPrompter prompter(*protector);
  ConnectionListener listener;
  // Declared after the prompter and the listener, so it is destroyed before the objects whose
  // pointers it is given.
  CFtpDoc doc(*protector);
  doc.SetPrompter(&prompter);
  doc.SetFtpListener(&listener);
  doc.SetMainWindowVisible(true);

  const std::string address = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/";
  ModalScript script;
  script.Then<CConnectWizard>([&](CConnectWizard& wizard) {
    Press(wizard.NextButton());
    Tick(wizard.KnowAddress()->YesButton());
    Press(wizard.NextButton());
    QTest::keyClicks(wizard.Address()->AddressEdit(), QString::fromStdString(address));
    Press(wizard.NextButton());
    Press(wizard.FinishButton());
  });
  script.Start();
  ASSERT_TRUE(doc.NewSite());
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(doc.Site().hostName, "127.0.0.1");
  EXPECT_EQ(doc.Site().port, server.Port());
  EXPECT_TRUE(doc.Site().anonymous);
  // The event loop has to run until the login is reported; NewSite returning true is not taken as
  // proof of it.
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return !listener.connectedTo.empty(); }));
  EXPECT_TRUE(doc.Engine().IsConnected());
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
}  // namespace ftp_wizard
