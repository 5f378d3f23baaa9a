// The New Finger dialog, the Finger Connect Wizard, the property sheets and the About box:
// what each keeps and where its buttons lead, with a picture of each.
#include "finger/document/SiteChoice.h"
#include "finger/site/RecentSites.h"
#include "finger/window/MainFrame.h"
#include "finger/window/NewFingerDialog.h"
#include "finger/window/SiteSheets.h"
#include "finger/wizard/FingerWizard.h"
#include "framework/dialogs/WizardSheet.h"
#include "framework/settings/SettingsKey.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace finger {
namespace {

using ::testing::ElementsAre;
using testing_support::SaveScreenshot;

void StoreRecentSites(std::vector<std::string> sites) {
  CSettingsKey settings(CSettingsKey::Root::CurrentUser);
  settings.ChangeKey("Settings");
  // The size is taken before std::move hands the vector over on the next line; afterwards its
  // content could not be relied on.
  settings.SetDword("Site List Size", static_cast<uint32_t>(sites.size()));
  CRecentSites(std::move(sites)).Save();
}

class FingerDialogsTest : public ::testing::Test {
 protected:
  // These tests open the dialogs without starting the program, so the title that the settings keys
  // depend on is set by hand.
  void SetUp() override { CSettingsKey::SetProgramTitle("Finger"); }
  TempSettings settings_;
  std::vector<QString> warnings_;
  // Handed to a dialog in place of its message box: the text is kept in order and the test runs
  // on, where a modal box would wait for a click.
  void Warn(QWidget*, const QString& text) { warnings_.push_back(text); }
};

TEST_F(FingerDialogsTest, NewFingerDialogOffersTheRecentSitesAndKeepsTheTypedOneFirst) {
  StoreRecentSites({"alpha.example", "", "Beta.example", "gamma.example"});
  CNewFingerDialog dialog(CRecentSites::Load());
  dialog.SetWarning([this](QWidget* w, const QString& t) { Warn(w, t); });
  // Four entries are stored but three are offered: the empty one is left out of the box, though it
  // stays in the stored list, as the last check shows.
  ASSERT_EQ(dialog.SiteBox()->count(), 3);
  EXPECT_EQ(dialog.SiteBox()->currentText(), "alpha.example");
  EXPECT_EQ(dialog.PortBox()->text(), "79");
  EXPECT_EQ(dialog.SiteBox()->accessibleName(), "Site name");
  dialog.UserBox()->setText("jo");
  dialog.show();
  SaveScreenshot(dialog.grab(), "finger-new-dialog");

  dialog.SiteBox()->setEditText("");
  dialog.accept();
  EXPECT_THAT(warnings_, ElementsAre("Please enter a site name."));
  // A refused accept leaves the result at 0 and the dialog usable, so the test goes on with the
  // same dialog.
  EXPECT_EQ(dialog.result(), 0);

  dialog.SiteBox()->setEditText("beta.example");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // "beta.example" replaces "Beta.example", as sites are compared without regard to case. The new
  // spelling moves to the front, the others keep their order, and the list still has four entries.
  EXPECT_THAT(CRecentSites::Load().Entries(), ElementsAre("beta.example", "alpha.example", "", "gamma.example"));
}

TEST_F(FingerDialogsTest, NewFingerDialogRefusesAPortOutOfRangeAndHandsOverToTheWizard) {
  CNewFingerDialog dialog(CRecentSites::Load());
  dialog.SetWarning([this](QWidget* w, const QString& t) { Warn(w, t); });
  EXPECT_EQ(dialog.SiteBox()->count(), 0);
  dialog.SiteBox()->setEditText("alpha.example");
  // The site name is filled in, so the single warning can only be about the port; 0 is just below
  // the lowest valid port.
  dialog.PortBox()->setText("0");
  dialog.accept();
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(dialog.result(), 0);
  // The wizard button ends the dialog with its own result code and checks nothing: the refused
  // port is still in its box.
  dialog.WizardButton()->click();
  EXPECT_EQ(dialog.result(), CNewFingerDialog::kWizardResult);
}

TEST_F(FingerDialogsTest, TypedSiteIsReadAsAnAddressOnlyWithoutUserAndOnPort79) {
  const struct {
    const char* host;
    const char* user;
    int port;
    std::optional<FingerSite> site;
  } cases[] = {
      {"Jo@Alpha.Example", "", 79, FingerSite{"alpha.example", 79, "jo"}},
      {"finger://alpha.example:7979/ann", "", 79, FingerSite{"alpha.example", 7979, "ann"}},
      {"jo@alpha.example", "ann", 79, FingerSite{"jo@alpha.example", 79, "ann"}},
      {"jo@alpha.example", "", 7979, FingerSite{"jo@alpha.example", 7979, ""}},
      {"Alpha.Example", "", 79, FingerSite{"alpha.example", 79, ""}},
      {"", "jo", 79, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(SiteFromDialog(c.host, c.user, c.port), c.site);
  }
}

// Runs the wizard's pages by pressing its buttons, as a user would.
class WizardDriver {
 public:
  WizardDriver() {
    // Set before the wizard is shown, so each warning lands in the vector and none opens a box.
    wizard.SetWarning([this](QWidget*, const QString& text) { warnings.push_back(text); });
    wizard.show();
    testing_support::RunLoopFor(std::chrono::milliseconds(10));
  }
  // Gives 0 when the wizard has no current page.
  int Page() const { return wizard.CurrentPage() ? wizard.CurrentPage()->Id() : 0; }
  template <typename T>
  T* Find(const QString& text) const {
    // Only the current page is searched, and the text must match exactly, '&' included. The result
    // is null when nothing matches, so callers have to pass a label that is on the page.
    for (T* widget : wizard.CurrentPage()->findChildren<T*>()) {
      if (widget->text() == text) return widget;
    }
    return nullptr;
  }
  void Shot(const QString& name) { SaveScreenshot(wizard.grab(), name); }

  CFingerWizard wizard;
  std::vector<QString> warnings;
};

TEST_F(FingerDialogsTest, WizardWithAKnownSiteAsksForHostAndUser) {
  WizardDriver run;
  EXPECT_EQ(run.Page(), kWelcomePage);
  run.Shot("finger-wizard-1-welcome");
  run.wizard.Next();
  EXPECT_EQ(run.Page(), kKnowSitePage);
  EXPECT_TRUE(run.Find<QRadioButton>("No, let me &choose from a list.")->isChecked());
  run.Shot("finger-wizard-2-know-site");
  // The list is the preset choice, so "&Yes" must be checked for Next to lead to the site name
  // page.
  run.Find<QRadioButton>("&Yes")->setChecked(true);
  run.wizard.Next();
  EXPECT_EQ(run.Page(), kSiteNamePage);
  run.Shot("finger-wizard-5-site-name");
  run.wizard.Next();
  EXPECT_EQ(run.Page(), kSiteNamePage);
  EXPECT_THAT(run.warnings, ElementsAre("Please enter a site name."));
  run.wizard.Back();
  EXPECT_EQ(run.Page(), kKnowSitePage);
  // The "&Yes" chosen earlier still holds after Back, so Next leads to the site name page again.
  run.wizard.Next();
  // A port after the host is the port, not part of the host's name.
  run.wizard.CurrentPage()->findChild<QLineEdit*>()->setText("Alpha.Example:70000");
  run.wizard.Next();
  EXPECT_EQ(run.Page(), kSiteNamePage);
  // The first warning came from the empty name, so the one about port 70000 is the second; the
  // ASSERT guards the index below.
  ASSERT_EQ(run.warnings.size(), 2u);
  EXPECT_EQ(run.warnings[1], "The port after the colon must be a number from 1 to 65535.");
  run.wizard.CurrentPage()->findChild<QLineEdit*>()->setText("Alpha.Example:2401");
  run.wizard.Next();
  EXPECT_EQ(run.Page(), kUserNamePage);
  run.Shot("finger-wizard-6-user-name");
  // The user box is left empty on purpose: a user is optional, and the outcome then carries an
  // empty one.
  run.wizard.Next();
  EXPECT_EQ(run.Page(), kReadyPage);
  run.Shot("finger-wizard-7-ready");
  run.wizard.Finish();
  const WizardOutcome outcome = run.wizard.Outcome();
  EXPECT_EQ(outcome.end, WizardOutcome::End::kSite);
  // The wizard keeps the host as typed, unlike SiteFromDialog, which puts it in lower case.
  EXPECT_EQ(outcome.site, (FingerSite{"Alpha.Example", 2401, ""}));
}

TEST_F(FingerDialogsTest, TypedSiteNamesMayCarryAPort) {
  // Without a port the result is 79. Brackets are removed and are what lets an IPv6 address carry
  // a port; unbracketed "fe80::1" has more than one colon and is taken whole as the host. Refused
  // are a colon with no number, ports outside 1 to 65535, a port with other characters in it, and
  // text after the bracket that is not a port.
  const struct {
    const char* typed;
    std::optional<HostAndPort> split;
  } cases[] = {
      {"alpha.example", HostAndPort{"alpha.example", 79}},
      {"127.0.0.1:2401", HostAndPort{"127.0.0.1", 2401}},
      {"[::1]:7979", HostAndPort{"::1", 7979}},
      {"[::1]", HostAndPort{"::1", 79}},
      {"fe80::1", HostAndPort{"fe80::1", 79}},
      {"alpha:", std::nullopt},
      {"alpha:0", std::nullopt},
      {"alpha:65536", std::nullopt},
      {"alpha:7x", std::nullopt},
      {"[::1]x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitHostAndPort(c.typed), c.split) << c.typed;
}

TEST_F(FingerDialogsTest, WizardKeepsItsSizeFromPageToPage) {
  WizardDriver run;
  const QSize first = run.wizard.size();
  run.wizard.Next();
  run.Find<QRadioButton>("&Yes")->setChecked(true);
  // `page` is the page that the round's Next leads to, so the text is typed into the page before
  // it. The first round leaves the yes-or-no question, which has nothing to type.
  for (int page : {kSiteNamePage, kUserNamePage, kReadyPage}) {
    if (page == kSiteNamePage) {
      run.wizard.Next();
    } else {
      run.wizard.CurrentPage()->findChild<QLineEdit*>()->setText("alpha");
      run.wizard.Next();
    }
    // A change of size may only take effect once events are handled, so the size is compared after
    // a short run of the loop.
    testing_support::RunLoopFor(std::chrono::milliseconds(5));
    EXPECT_EQ(run.wizard.size(), first) << page;
  }
}

TEST_F(FingerDialogsTest, WizardDirectoryGoesFromTheListToTheLastPage) {
  WizardDriver run;
  run.wizard.Next();
  run.wizard.Next();
  EXPECT_EQ(run.Page(), kTopicPage);
  EXPECT_TRUE(run.Find<QRadioButton>("&Funky finger sites")->isChecked());
  run.Shot("finger-wizard-3-topic");
  run.Find<QRadioButton>("&United States of America: Weather information")->setChecked(true);
  run.wizard.Next();
  EXPECT_EQ(run.Page(), kSiteListPage);
  // The pointer is kept for the rest of the test: after the topic changes, the same list widget is
  // filled again.
  auto* list = run.wizard.CurrentPage()->findChild<QListWidget*>();
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->currentRow(), 0);
  run.Shot("finger-wizard-4-site-list");
  list->setCurrentRow(1);
  run.wizard.Next();
  EXPECT_EQ(run.Page(), kReadyPage);
  // Back retraces the way taken: from the last page it leads to the site list and not to the user
  // name page.
  run.wizard.Back();
  EXPECT_EQ(run.Page(), kSiteListPage);
  run.wizard.Back();
  run.Find<QRadioButton>("&Miscellaneous")->setChecked(true);
  run.wizard.Next();
  EXPECT_EQ(list->item(0)->text(), "SDF Public Access UNIX System");
  run.wizard.Next();
  run.wizard.Finish();
  // The outcome is the first entry of the new topic, although row 1 was picked under the old one:
  // filling the list again puts the selection back to the top.
  EXPECT_EQ(run.wizard.Outcome().site, (FingerSite{"sdf.org", 79, ""}));
}

TEST_F(FingerDialogsTest, TurningTheWizardOffOnItsFirstPageLeadsToTheDialog) {
  WizardDriver run;
  QCheckBox* off = run.wizard.CurrentPage()->Switch();
  ASSERT_NE(off, nullptr);
  off->setChecked(true);
  // Turning the wizard off makes Finish available on the first page. The outcome then has its own
  // end value and not kSite, as no site was chosen, and the stored setting becomes 0.
  EXPECT_TRUE(run.wizard.FinishButton()->isVisible());
  run.wizard.Finish();
  EXPECT_EQ(run.wizard.Outcome().end, WizardOutcome::End::kFinishedOnFirstPage);
  EXPECT_EQ(framework::ReadWizardSetting(), 0u);

  // ChooseSite now shows the New Finger dialog; Cancel there ends the choice.
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<CNewFingerDialog*>(top)) dialog->reject();
    }
  });
  EXPECT_EQ(ChooseSiteInDialogs(nullptr), std::nullopt);
}

TEST_F(FingerDialogsTest, PropertiesShowTheSiteAndTheLeftoverTextReadOnly) {
  auto sheet = MakePropertiesSheet({"alpha.example", 7979, "jo"}, "Welcome.\r\nSecond line.\r\n", nullptr);
  sheet->resize(420, 380);
  sheet->show();
  testing_support::RunLoopFor(std::chrono::milliseconds(10));
  auto* page = static_cast<CGeneralPage*>(sheet->Page(0));
  // The page's boxes are read only after it is known to be built, which is why this is an ASSERT
  // and why the sheet is shown first.
  ASSERT_TRUE(page->IsBuilt());
  EXPECT_EQ(page->SiteBox()->text(), "alpha.example");
  EXPECT_EQ(page->PortBox()->text(), "7979");
  EXPECT_TRUE(page->MiscellaneousBox()->isReadOnly());
  // Only the start is compared, so the check does not depend on how the text box turns "\r\n" into
  // its own line ends.
  EXPECT_TRUE(page->MiscellaneousBox()->toPlainText().startsWith("Welcome."));
  EXPECT_FALSE(sheet->CancelButton()->isVisible());
  SaveScreenshot(sheet->grab(), "finger-properties");
}

TEST_F(FingerDialogsTest, AboutBoxShowsTheProgram) {
  CAboutBox about(FingerAboutInfo());
  about.show();
  testing_support::RunLoopFor(std::chrono::milliseconds(10));
  EXPECT_EQ(about.windowTitle(), "About Orbelink Finger");
  SaveScreenshot(about.grab(), "finger-about");
}

}  // namespace
}  // namespace finger
