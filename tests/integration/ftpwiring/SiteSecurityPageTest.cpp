// The site's General page shows the TLS mode and the MLSD switch: named for accessibility,
// reached with the keyboard, and taken back into the site record by OK.

#include "ftp/app/optionsui/SiteGeneralPage.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace ftp_options {
namespace {

// Leaves the port at the record's default; a test that depends on the port sets it afterwards.
SiteSettings SiteOf(TlsMode mode, bool features, bool listings) {
  SiteSettings site;
  site.hostName = "ftp.alpha.beta";
  site.siteDescription = "Alpha";
  site.initialFolder = "/pub";
  site.tlsMode = mode;
  site.askFeatures = features;
  site.machineListings = listings;
  return site;
}

// Tabs from the host name until `target` has the focus; false when it never gets it.
bool TabTo(QWidget& sheet, QWidget* target) {
  // The key goes to the sheet, not to the focused field, so no field can take the Tab for itself.
  // The limit of 40 ends the loop when the target is not in the tab order.
  for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i) QTest::keyClick(&sheet, Qt::Key_Tab);
  return QApplication::focusWidget() == target;
}

// The cases differ only in what the page shows at first. The same keyboard steps then bring each
// to implicit TLS with MLSD on, so the checks after OK are the same for all.
TEST(SiteSecurityPage, ShowsAndTakesBackTheSecurityOptions) {
  TempSettings settings;
  struct Case {
    const char* name;
    SiteSettings site;
    const char* shownMode;
    // The box is ticked only when both switches are on: the first case has machineListings true
    // but askFeatures false, and shows it clear.
    bool shownListings;
  };
  const Case cases[] = {
      {"a site from before", SiteOf(TlsMode::Plain, false, true), "Plain FTP", false},
      {"a new site", SiteOf(TlsMode::IfOffered, true, true), "TLS if the server offers it", true},
      {"MLSD turned off", SiteOf(TlsMode::Required, true, false), "TLS required", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // OK writes into the record the sheet was given, so it gets a copy; c.site keeps the starting
    // mode, which is looked at again further down.
    SiteSettings copy = c.site;
    CSitePropertiesSheet sheet(copy, nullptr);
    sheet.show();
    // TabTo reads the application's focus widget, which is set only while one of its windows is
    // active.
    QApplication::setActiveWindow(&sheet);
    CSiteFieldsForm& form = *sheet.GeneralPage()->Form();
    ASSERT_NE(form.SecurityList(), nullptr);
    EXPECT_EQ(form.SecurityList()->currentText().toStdString(), c.shownMode);
    EXPECT_EQ(form.MachineListingsBox()->isChecked(), c.shownListings);
    EXPECT_EQ(form.SecurityList()->accessibleName(), "Security");
    EXPECT_FALSE(form.MachineListingsBox()->text().isEmpty());

    // With the keyboard: implicit TLS, whose usual port follows, and MLSD on.
    form.HostEdit()->setFocus();
    ASSERT_TRUE(TabTo(sheet, form.SecurityList())) << "the security list is out of the tab order";
    // End jumps to the last entry of the list, so implicit TLS has to stay last.
    QTest::keyClick(form.SecurityList(), Qt::Key_End);
    EXPECT_EQ(form.SecurityList()->currentText().toStdString(), "Implicit TLS (port 990)");
    EXPECT_EQ(form.PortBox()->value(), 990);
    ASSERT_TRUE(TabTo(sheet, form.MachineListingsBox())) << "the MLSD switch is out of the tab order";
    // Space toggles the box, so it is pressed only while the box is clear; otherwise it would turn
    // MLSD off.
    if (!form.MachineListingsBox()->isChecked()) QTest::keyClick(form.MachineListingsBox(), Qt::Key_Space);
    ASSERT_TRUE(form.MachineListingsBox()->isChecked());
    // One picture is enough. It is taken after the key presses, so it shows implicit TLS and not
    // the mode the case began with.
    if (c.site.tlsMode == TlsMode::IfOffered) {
      testing_support::RunLoopFor(std::chrono::milliseconds(20));
      testing_support::SaveScreenshot(sheet, "site-properties-security");
    }
    QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
    EXPECT_EQ(copy.tlsMode, TlsMode::Implicit);
    EXPECT_EQ(copy.port, 990);
    // The first case began with askFeatures off, so ticking the MLSD box must have turned it on as
    // well.
    EXPECT_TRUE(copy.askFeatures) << "MLSD comes from the feature list";
    EXPECT_TRUE(copy.machineListings);
  }
}

// Port 990 goes back to 21 when the mode leaves implicit TLS, while a port the user chose, here
// 2990, is kept.
TEST(SiteSecurityPage, LeavingImplicitTlsReturnsToThePlainPortOnlyFromTheImplicitOne) {
  TempSettings settings;
  struct Case {
    int port;
    int expected;
  };
  for (const Case c : {Case{990, 21}, Case{2990, 2990}}) {
    SiteSettings copy = SiteOf(TlsMode::Implicit, true, true);
    copy.port = c.port;
    CSitePropertiesSheet sheet(copy, nullptr);
    sheet.show();
    CSiteFieldsForm& form = *sheet.GeneralPage()->Form();
    form.SecurityList()->setFocus();
    // Home picks the first entry, plain FTP, which the check after OK relies on.
    QTest::keyClick(form.SecurityList(), Qt::Key_Home);
    EXPECT_EQ(form.PortBox()->value(), c.expected) << c.port;
    QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
    EXPECT_EQ(copy.tlsMode, TlsMode::Plain);
  }
}

}  // namespace
}  // namespace ftp_options
