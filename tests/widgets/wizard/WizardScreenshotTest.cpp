// Saves a picture of every page of the FTP Connect Wizard under build/screenshots/.
#include "ftp/app/wizard/ConnectWizard.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace ftp_wizard {
namespace {

// Walks one wizard through both of its paths and saves a picture at each stop. Pages are changed
// by calling Next and Back directly, so each picture depends on the choices made before it.
TEST(WizardScreenshotTest, EveryPage) {
  TempSettings settings;
  CConnectWizard wizard(nullptr);
  wizard.show();
  testing_support::SaveScreenshot(wizard, "wizard-174-welcome");
  wizard.Next();
  testing_support::SaveScreenshot(wizard, "wizard-175-know-address");
  wizard.KnowAddress()->YesButton()->setChecked(true);
  wizard.Next();
  wizard.Address()->AddressEdit()->setText("ftp://ftp.gnu.org/gnu/");
  testing_support::SaveScreenshot(wizard, "wizard-190-address");
  // Returns to the second page, where switching to No sends the next step to the topic list and
  // not to the address page again.
  wizard.Back();
  wizard.KnowAddress()->NoButton()->setChecked(true);
  wizard.Next();
  testing_support::SaveScreenshot(wizard, "wizard-219-topic");
  wizard.Next();
  testing_support::SaveScreenshot(wizard, "wizard-209-site");
  wizard.Next();
  testing_support::SaveScreenshot(wizard, "wizard-177-ready");
}

}  // namespace
}  // namespace ftp_wizard
