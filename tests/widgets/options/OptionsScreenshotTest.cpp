// Saves a picture of every page of the Options sheet, the site's Properties sheet, the New
// FTP Site dialog and the colour palette under build/screenshots/.
#include "ftp/app/optionsui/AppearancePage.h"
#include "ftp/app/optionsui/ColourPalette.h"
#include "ftp/app/optionsui/NewSiteDialog.h"
#include "ftp/app/optionsui/OptionsSheet.h"
#include "ftp/app/optionsui/SiteFieldsForm.h"
#include "ftp/app/optionsui/SiteGeneralPage.h"
#include "tests/support/Screenshot.h"
#include "tests/widgets/options/OptionsRig.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace ftp_options {
namespace {

// Builds each window over a fresh OptionsRig, shows it and passes it to SaveScreenshot under a
// fixed name. The pictures are for people to look at; apart from checking that the palette opened
// and that the login fields line up, the tests do not judge them.
TEST(OptionsScreenshotTest, EverySheetPage) {
  OptionsRig rig;
  COptionsSheet sheet(rig.options, rig.services, nullptr);
  sheet.show();
  // Indexed by page number, so the names must be in tab order, and a page added to the sheet needs
  // a name here: the loop runs to PageCount().
  const char* names[] = {"appearance", "general", "firewall", "transfers", "notification", "caching"};
  for (int i = 0; i < sheet.PageCount(); ++i) {
    sheet.Tabs()->setCurrentIndex(i);
    testing_support::SaveScreenshot(sheet, QString("options-%1").arg(names[i]));
  }
}

TEST(OptionsScreenshotTest, ColourPalette) {
  OptionsRig rig;
  COptionsSheet sheet(rig.options, rig.services, nullptr);
  sheet.show();
  QTest::mouseClick(sheet.Appearance()->ColourButton(), Qt::LeftButton);
  // The palette is there only once the button has been clicked, and it is dereferenced next.
  ASSERT_NE(sheet.Appearance()->OpenPalette(), nullptr);
  testing_support::SaveScreenshot(*sheet.Appearance()->OpenPalette(), "options-colour-palette");
}

TEST(OptionsScreenshotTest, SitePropertiesAndNewSite) {
  OptionsRig rig;
  SiteSettings site = rig.Fresh();
  site.hostName = "ftp.alpha.beta";
  site.siteDescription = "Alpha";
  site.initialFolder = "/pub";
  CSitePropertiesSheet properties(site, nullptr);
  properties.show();
  testing_support::SaveScreenshot(properties, "site-properties-general");

  // A second record at its defaults, so that the dialog does not start with the site filled in
  // above.
  SiteSettings fresh = rig.Fresh();
  CNewSiteDialog dialog(fresh, StoredRecentSites(*rig.protector), nullptr);
  dialog.show();
  testing_support::SaveScreenshot(dialog, "new-ftp-site");
  // The Login group's fields start where the Site group's do.
  {
    CSiteFieldsForm* form = dialog.Form();
    // Maps the field's own corner into the form's coordinates. Plain x() counts from the direct
    // parent, so fields in different groups could not be compared by it.
    const int siteX = form->FolderEdit()->mapTo(form, QPoint()).x();
    EXPECT_EQ(form->UserEdit()->mapTo(form, QPoint()).x(), siteX);
    EXPECT_EQ(form->PasswordEdit()->mapTo(form, QPoint()).x(), siteX);
  }
}

}  // namespace
}  // namespace ftp_options
