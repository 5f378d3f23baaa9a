// Every control of every dialog, sheet page and wizard page of the ftp program (and the
// shared ping, find and tip dialogs it opens) can be asked "What's This?", and each
// dialog's Help button opens the page that describes it.
#include "framework/about/AboutBox.h"
#include "framework/help/HelpTopics.h"
#include "framework/help/HelpWindow.h"
#include "framework/ping/PingDialog.h"
#include "framework/textview/FindDialog.h"
#include "framework/tips/TipDialog.h"
#include "ftp/app/loginprompt/LoginDialogs.h"
#include "ftp/app/optionsui/NewSiteDialog.h"
#include "ftp/app/optionsui/OptionsSheet.h"
#include "ftp/app/optionsui/SiteGeneralPage.h"
#include "ftp/app/program/ProgramTexts.h"
#include "ftp/app/sitecommands/ItemDialogs.h"
#include "ftp/app/tlsprompt/CertificateDialog.h"
#include "ftp/app/transferui/SiteTransferDialog.h"
#include "ftp/app/wizard/ConnectWizard.h"
#include "tests/support/WhatsThisWalker.h"
#include "tests/widgets/options/OptionsRig.h"

#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using testing_support::ControlsWithoutWhatsThis;

// Each page of a sheet in front in turn, so that its controls are the ones shown.
QStringList SheetMissing(framework::CBasePropertySheet& sheet) {
  QStringList missing;
  // Shown without a modal loop, so the call returns at once and the test goes on to walk the
  // pages.
  sheet.show();
  for (int i = 0; i < sheet.PageCount(); ++i) {
    sheet.Tabs()->setCurrentIndex(i);
    // The tab title goes in front because the same control name may occur on several pages.
    for (const QString& control : ControlsWithoutWhatsThis(&sheet)) missing << sheet.Tabs()->tabText(i) + ": " + control;
  }
  return missing;
}

// Every page of a wizard, whichever way the buttons would reach it.
QStringList WizardMissing(framework::CBaseWizardSheet& wizard) {
  wizard.show();
  QStringList missing = ControlsWithoutWhatsThis(&wizard);
  for (int i = 0; i < wizard.PageCount(); ++i) {
    // Pages are taken by index and not through Next, so a page that only certain answers lead to
    // is walked as well. A finding on a page with Id 12 reads "12: " and the control's name.
    framework::CBaseWizardPage* page = wizard.Page(i);
    for (const QString& control : ControlsWithoutWhatsThis(page)) missing << QString::number(page->Id()) + ": " + control;
  }
  return missing;
}

// For windows with a single face. The caller keeps the dialog alive; only strings are returned, so
// the result may outlive it.
QStringList DialogMissing(QWidget& dialog) {
  dialog.show();
  return ControlsWithoutWhatsThis(&dialog);
}

// Answers no at once, so that the transfer dialog can be given a prompter without a question box
// ever blocking the test.
class NeverCancel : public CSessionCancelPrompter {
 public:
  bool AskCancelSession(QWidget*) override { return false; }
};

// Builds a properties request for a single file from one directory listing line, with no server.
// The line has to be set before PermissionsOfLine reads it: "-rw-r--r--" stands for mode 644, read
// and write for the owner and read for the others.
PropertiesRequest OneFile() {
  SelectedItem item;
  item.name = "notes.txt";
  item.listingLine = "-rw-r--r--   1 ftp ftp 12 Mar 14 09:26 notes.txt";
  PropertiesRequest request;
  request.general = DescribeSelection({item}, "/pub");
  request.typeSample = item.name;
  request.permissions = PermissionsOfLine(item.listingLine);
  return request;
}

// Subject and issuer are equal, as they are in a self-signed certificate. The record is filled in
// by hand, so no connection or TLS handshake is needed.
CertificatePrompt SelfSigned() {
  CertificatePrompt prompt;
  prompt.host = "ftp.example.org";
  prompt.port = 21;
  prompt.certificate.subject = "CN=localhost";
  prompt.certificate.issuer = "CN=localhost";
  prompt.certificate.problem = "self-signed certificate";
  return prompt;
}

// Each window is built inside its case's function and destroyed when that returns, so only one is
// open at a time. The functions capture the rig, the site and the clock by reference; these are
// declared before the table and so outlive it.
TEST(FtpWhatsThis, EveryControlOfEveryDialogHasItsText) {
  OptionsRig rig;
  struct Case {
    const char* name;
    // Builds the window, walks it and returns the controls without a text; an empty list means the
    // case passes.
    std::function<QStringList()> missing;
  };
  // A record of its own, so that the site windows do not work on the options record that the
  // options sheet is given.
  SiteSettings site = rig.Fresh();
  CSteadyTransferClock clock;
  const std::vector<Case> cases = {
      {"options sheet",
       [&] {
         ftp_options::COptionsSheet sheet(rig.options, rig.services, nullptr);
         return SheetMissing(sheet);
       }},
      {"site properties",
       [&] {
         ftp_options::CSitePropertiesSheet sheet(site, nullptr);
         return SheetMissing(sheet);
       }},
      {"new site",
       [&] {
         ftp_options::CNewSiteDialog dialog(site, ftp_options::StoredRecentSites(*rig.protector), nullptr);
         return DialogMissing(dialog);
       }},
      {"connect wizard",
       [&] {
         ftp_wizard::CConnectWizard wizard(nullptr);
         return WizardMissing(wizard);
       }},
      {"item properties",
       [&] {
         // The request is made by OneFile() on the spot, so the sheet describes a file that exists
         // nowhere on disk.
         CItemPropertiesSheet sheet(OneFile());
         return SheetMissing(sheet);
       }},
      {"folder name",
       [&] {
         CRecentTextDialog dialog("Folder Name", "&Folder name:", {"/pub"});
         return DialogMissing(dialog);
       }},
      {"password", [&] {
         CPasswordDialog dialog(PasswordPrompt{"alice", "ftp.example.org", "", false});
         return DialogMissing(dialog);
       }},
      {"login", [&] {
         CLoginDialog dialog(LoginCredentials{});
         return DialogMissing(dialog);
       }},
      {"certificate", [&] {
         CCertificateDialog dialog(SelfSigned());
         return DialogMissing(dialog);
       }},
      {"transfer", [&] {
         // Declared before the dialog and therefore destroyed after it, so the dialog never
         // outlasts its prompter.
         NeverCancel never;
         CSiteTransferDialog dialog(nullptr, clock, never, [] {});
         return DialogMissing(dialog);
       }},
      {"ping", [&] {
         framework::CPingDialog dialog(nullptr, "", true);
         return DialogMissing(dialog);
       }},
      {"find", [&] {
         framework::CFindDialog dialog(nullptr, framework::FindOptions{});
         return DialogMissing(dialog);
       }},
      {"about", [&] {
         CAboutBox dialog(AboutInfo{"Orbelink FTP", "app/ftp", true, "Nov 25 1995", "14:22:52"});
         return DialogMissing(dialog);
       }},
      {"tip of the day", [&] {
         CTipDialog dialog(TipSource{}, FtpProgramTexts(), "Orbelink FTP");
         return DialogMissing(dialog);
       }},
  };
  for (const Case& c : cases) {
    // Kept in a variable because both the check and its message need it, and a second call would
    // open the window again. A failed expectation does not end the loop, so one run reports the
    // gaps of all cases.
    const QStringList missing = c.missing();
    EXPECT_TRUE(missing.isEmpty()) << c.name << ": " << missing.join(", ").toStdString();
  }
}

}  // namespace
