// The send-fax wizard's help: every control of its pages and dialogs can be asked
// "What's This?", and its Help button opens the description of the page in front.
#include "faxhost/host/FaxHost.h"
#include "faxwizard/DeliveryDialog.h"
#include "faxwizard/FxWizSheet.h"
#include "faxwizard/NumberWarningDialog.h"
#include "faxwizard/PageOne.h"
#include "faxwizard/PageTwo.h"
#include "faxwizard/PrefixEdit.h"
#include "faxwizard/WizardSettings.h"
#include "framework/help/HelpTopics.h"
#include "framework/help/HelpWindow.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhatsThisWalker.h"
#include "tests/unit/fax/FaxTestSupport.h"
#include "tests/widgets/fax/WizardDriver.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

// Declared here by hand, so it must match the definition exactly: C linkage carries no parameter
// types, and the linker would not notice a difference. The two void pointers take the parent
// window and the phonebook.
extern "C" int ExecuteFaxWizard(void* parentWindow, void* phonebook, int32_t printJob);

namespace {

using faxtide::InstallPrompter;
using pagewing::CFxWizSheet;
using testing_support::ControlsWithoutWhatsThis;

class FaxHelpTest : public ::testing::Test {
 protected:
  FaxHelpTest() {
    auto prompter = std::make_unique<faxtest::ScriptedPrompter>();
    // The raw pointer is taken before the ownership moves away, and it may be used only while this
    // prompter is installed.
    prompter_ = prompter.get();
    InstallPrompter(std::move(prompter));
    pagewing::RegisterWizardSettings();
  }
  // Takes the scripted prompter out again, so the next test does not inherit it.
  ~FaxHelpTest() override { InstallPrompter(nullptr); }

  static void Next(CFxWizSheet& s) { faxtest::Click(faxtest::SheetButton(&s, "nextButton")); }

  faxtest::FaxFixture fx_;
  faxtest::CountingWindow parent_;
  faxtest::ScriptedPrompter* prompter_;
};

TEST_F(FaxHelpTest, EveryPageAndDialogExplainsItsControlsAndHelpOpensThePage) {
  QStringList missing;
  QStringList topics;
  // ExecuteFaxWizard does not return while the sheet is open. The first function therefore works
  // on the sheet from inside that call, and its last click, Cancel, is what lets the call end.
  faxtest::WhileModal<CFxWizSheet>(
      [&](CFxWizSheet& s) {
        // Run once on each page. A missing text is noted with the page's index, as in "1: name",
        // and the Help button must bring up the topic of that page.
        auto walk = [&] {
          for (const QString& control : ControlsWithoutWhatsThis(&s)) {
            missing << QString::number(s.CurrentIndex()) + ": " + control;
          }
          faxtest::Click(faxtest::SheetButton(&s, "helpButton"));
          topics << framework::OpenHelpWindow()->CurrentTopic();
        };
        walk();
        Next(s);
        walk();
        // The recipient is filled in before Next, and the topic collected after it must be the
        // cover page's.
        QTest::keyClicks(s.One()->ToEdit(), "Ann");
        QTest::keyClicks(s.One()->NumberEdit(), "555-0100");
        Next(s);
        walk();
        faxtest::Click(s.Two()->CoverBox());
        Next(s);
        walk();
        Next(s);
        walk();
        testing_support::SaveScreenshot(s, "fax-wizard-ready-with-help");
        faxtest::Click(faxtest::SheetButton(&s, "cancelButton"));
      },
      [&] { return ExecuteFaxWizard(&parent_, &fx_.Phonebook(), 0); });
  // Joined into one text, so a failure names every control that lacks an explanation.
  EXPECT_EQ(missing.join(", ").toStdString(), "");
  EXPECT_EQ(topics.join(' ').toStdString(),
            "fax/wizard.html#intro fax/wizard.html#recipients fax/wizard.html#cover "
            "fax/wizard.html#attachments fax/wizard.html#finish");

  pagewing::CDeliveryDialog delivery(nullptr, 0, 0, 0);
  delivery.show();
  EXPECT_EQ(ControlsWithoutWhatsThis(&delivery).join(", ").toStdString(), "");
  EXPECT_EQ(framework::HelpTopicOf(&delivery).toStdString(), "fax/wizard.html#delivery");
  pagewing::CNumberWarningDialog warning(nullptr);
  warning.show();
  EXPECT_EQ(ControlsWithoutWhatsThis(&warning).join(", ").toStdString(), "");
  if (framework::OpenHelpWindow()) framework::OpenHelpWindow()->close();
}

TEST_F(FaxHelpTest, F1InTheFaxProgramOpensTheWizardsPages) {
  // No library of this name is expected to exist: the host's own help has to open without the
  // wizard.
  faxtide::CFaxHost host(&fx_.Phonebook(), "libNoSuchWizard.so", 0);
  host.show();
  host.activateWindow();
  // The key press needs an active window, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  QTest::keyClick(&host, Qt::Key_F1);
  ASSERT_NE(framework::OpenHelpWindow(), nullptr);
  EXPECT_EQ(framework::OpenHelpWindow()->CurrentTopic().toStdString(), "fax.html");
  framework::OpenHelpWindow()->close();
}

}  // namespace
