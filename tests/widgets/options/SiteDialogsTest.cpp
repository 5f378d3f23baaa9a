// The site's General page and the New FTP Site dialog: the Anonymous switch over what was
// typed, the recent sites, and the dialog's refusals and results.
#include "ftp/app/options/RecentLists.h"
#include "ftp/app/optionsui/NewSiteDialog.h"
#include "ftp/app/optionsui/SiteGeneralPage.h"
#include "framework/settings/SettingsKey.h"
#include "tests/widgets/options/OptionsRig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace ftp_options {
namespace {

// Drives the site property sheet and the New FTP Site dialog with simulated clicks and key
// presses, then reads back the SiteSettings they were given and the stored list of recent hosts.
// RecordingPrompter keeps the texts of refusals in a list instead of opening a box that would wait
// for an answer. DialogRig ties it to a site, and its Make builds the dialog over both, so results
// are read from the rig's site after OK.
class RecordingPrompter final : public framework::CMessagePrompter {
 public:
  void Exclaim(QWidget*, const QString& text) override { messages << text; }
  QStringList messages;
};

// On its indicator: a check box takes clicks on its indicator and text only.
void Click(QAbstractButton* button) {
  // Without a position the click would land on the widget's centre, which is empty space when the
  // box is stretched wider than its text. An x of 6 stays near the left edge, and half the height
  // centres it vertically.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The forms show this stored address as the password while Anonymous is ticked, so the tests store
// it before they build a form.
void SetMailAddress(const std::string& address) {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  general.SetString("EmailAddress", address);
}

struct DialogRig : OptionsRig {
  // Member initialisers run before this body, so site is made before the address is stored, while
  // the dialog, built later in Make, comes after it.
  DialogRig() { SetMailAddress("guest@alpha.beta"); }
  SiteSettings site = Fresh();
  RecordingPrompter prompter;
  CNewSiteDialog* Make() {
    // The recent sites are read at this moment, so a test that wants one listed has to store it
    // before calling Make. A second call replaces the dialog and leaves the pointer from the first
    // one dangling.
    dialog = std::make_unique<CNewSiteDialog>(site, StoredRecentSites(*protector), nullptr, prompter);
    // show() returns at once, unlike exec(), so the test itself can click and then read result().
    dialog->show();
    return dialog.get();
  }
  // Declared last, so it is destroyed first, while the site and the prompter it was given still
  // exist.
  std::unique_ptr<CNewSiteDialog> dialog;
};

TEST(SiteGeneralPageTest, AnonymousSwitchKeepsWhatWasTyped) {
  OptionsRig rig;
  SetMailAddress("guest@alpha.beta");
  SiteSettings site = rig.Fresh();
  site.hostName = "ftp.alpha.beta";
  site.anonymous = false;
  site.userName = "joe";
  site.password = "pw";
  CSitePropertiesSheet sheet(site, nullptr);
  sheet.show();
  CSiteFieldsForm* form = sheet.GeneralPage()->Form();
  EXPECT_EQ(sheet.windowTitle(), "FTP Properties");
  EXPECT_EQ(form->UserEdit()->text(), "joe");
  EXPECT_EQ(form->PasswordEdit()->echoMode(), QLineEdit::Password);

  Click(form->AnonymousBox());
  EXPECT_EQ(form->UserEdit()->text(), "anonymous");
  EXPECT_EQ(form->PasswordEdit()->text(), "guest@alpha.beta");
  EXPECT_EQ(form->PasswordEdit()->echoMode(), QLineEdit::Normal);
  EXPECT_FALSE(form->RememberBox()->isEnabled());

  // Unticking brings back "joe" and "pw", so the form has to keep the typed values while the
  // others are on show.
  Click(form->AnonymousBox());
  EXPECT_EQ(form->UserEdit()->text(), "joe");
  EXPECT_EQ(form->PasswordEdit()->text(), "pw");

  Click(form->AnonymousBox());
  form->PasswordEdit()->end(false);
  QTest::keyClicks(form->PasswordEdit(), "x");
  EXPECT_FALSE(form->AnonymousBox()->isChecked()) << "typing a password unticks Anonymous";
  EXPECT_EQ(form->PasswordEdit()->text(), "guest@alpha.betax");
  EXPECT_TRUE(sheet.ApplyButton()->isEnabled());

  // What the fields show now is what gets saved: the edited address goes with the name
  // "anonymous", and "joe" does not return.
  QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(site.anonymous);
  EXPECT_EQ(site.userName, "anonymous");
  EXPECT_EQ(site.password, "guest@alpha.betax");
}

TEST(SiteGeneralPageTest, FieldsGoBackIntoTheCopy) {
  OptionsRig rig;
  SiteSettings site = rig.Fresh();
  site.hostName = "ftp.alpha.beta";
  site.siteDescription = "Alpha";
  CSitePropertiesSheet sheet(site, nullptr);
  sheet.show();
  CSiteFieldsForm* form = sheet.GeneralPage()->Form();
  EXPECT_EQ(form->TypeList()->count(), 5);
  EXPECT_EQ(form->DescriptionEdit()->text(), "Alpha");
  form->PortBox()->setValue(2121);
  // The third entry has to come back as HostType::WindowsNt, so this depends on the order of the
  // type list.
  form->TypeList()->setCurrentIndex(2);
  form->FolderEdit()->setText("/pub");
  QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
  EXPECT_EQ(site.port, 2121);
  EXPECT_EQ(site.hostType, HostType::WindowsNt);
  EXPECT_EQ(site.initialFolder, "/pub");
  EXPECT_EQ(site.siteDescription, "Alpha");
}

TEST(NewSiteDialogTest, EmptyHostIsRefusedAndTheDialogStays) {
  DialogRig rig;
  CNewSiteDialog* dialog = rig.Make();
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog->isVisible());
  // Comparing the whole list also proves that the message came exactly once.
  EXPECT_EQ(rig.prompter.messages, QStringList{"Please select a site."});
  EXPECT_TRUE(RecentSiteHosts().empty());
}

TEST(NewSiteDialogTest, OkDefinesTheSiteWithADescriptionAndRemembersIt) {
  DialogRig rig;
  CNewSiteDialog* dialog = rig.Make();
  EXPECT_TRUE(dialog->Form()->AnonymousBox()->isChecked());
  EXPECT_EQ(dialog->Form()->UserEdit()->text(), "anonymous");
  QTest::keyClicks(dialog->Form()->HostEdit(), "ftp.alpha.beta");
  QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(rig.site.hostName, "ftp.alpha.beta");
  // Only the host was typed; the description "Alpha" is made from "ftp.alpha.beta".
  EXPECT_EQ(rig.site.siteDescription, "Alpha");
  EXPECT_TRUE(rig.site.anonymous);
  EXPECT_EQ(RecentSiteHosts(), std::vector<std::string>{"ftp.alpha.beta"});
}

TEST(NewSiteDialogTest, SameHostTwiceLeavesOneEntryAtTheFront) {
  DialogRig rig;
  for (const char* host : {"ftp.alpha.beta", "ftp.gamma.delta", "ftp.alpha.beta"}) {
    // The previous OK wrote its host into rig.site, so each round starts again from fresh
    // settings. The stored list goes from alpha, to gamma then alpha, to alpha then gamma.
    rig.site = rig.Fresh();
    CNewSiteDialog* dialog = rig.Make();
    QTest::keyClicks(dialog->Form()->HostEdit(), host);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
  }
  EXPECT_EQ(RecentSiteHosts(), (std::vector<std::string>{"ftp.alpha.beta", "ftp.gamma.delta"}));
}

TEST(NewSiteDialogTest, ChoosingARecentSiteLoadsAllItsFields) {
  DialogRig rig;
  SiteSettings recent = rig.Fresh();
  recent.hostName = "ftp.gamma.delta";
  recent.port = 2100;
  recent.anonymous = false;
  recent.userName = "amy";
  recent.initialFolder = "/incoming";
  std::vector<std::string> notices;
  AddRecentSite(recent, *rig.protector, notices);
  CNewSiteDialog* dialog = rig.Make();
  QComboBox* hosts = dialog->Form()->HostList();
  ASSERT_EQ(hosts->count(), 1);
  hosts->setCurrentIndex(0);
  // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so the
  // test sends it by hand.
  emit hosts->activated(0);
  EXPECT_EQ(dialog->Form()->PortBox()->value(), 2100);
  EXPECT_FALSE(dialog->Form()->AnonymousBox()->isChecked());
  EXPECT_EQ(dialog->Form()->UserEdit()->text(), "amy");
  EXPECT_EQ(dialog->Form()->FolderEdit()->text(), "/incoming");
}

TEST(NewSiteDialogTest, WizardButtonEndsWithItsOwnResult) {
  DialogRig rig;
  CNewSiteDialog* dialog = rig.Make();
  QTest::mouseClick(dialog->WizardButton(), Qt::LeftButton);
  EXPECT_EQ(dialog->result(), CNewSiteDialog::kWizardWanted);
  EXPECT_TRUE(RecentSiteHosts().empty());
}

}  // namespace
}  // namespace ftp_options
