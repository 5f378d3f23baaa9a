/*
 * Alternates between the wizard and the New FTP Site dialog until one of them gives a site or the
 * user gives up. The setting is read once on entry; after that wizardFirst alone decides whether a
 * round starts with the wizard, and a DialogWanted result falls through to the dialog.
 */
#include "ftp/app/wizard/NewSiteChooser.h"

#include "framework/dialogs/WizardSheet.h"
#include "framework/prompt/ModalDialog.h"
#include "ftp/app/wizard/ConnectWizard.h"

namespace ftp_wizard {

std::optional<SiteSettings> ChooseNewSite(const SiteSettings& fresh, QWidget* parent,
                                          const ftp_options::RecentSites& recent) {
  // The New command reads a missing setting as off; the first start writes it on.
  bool wizardFirst = framework::ReadWizardSetting(0) != 0;
  for (;;) {
    if (wizardFirst) {
      const WizardResult result = RunConnectWizard(fresh, parent);
      if (result.kind == WizardResultKind::Site) return result.site;
      if (result.kind == WizardResultKind::NoSite) return std::nullopt;
    }
    // Each round starts again from `fresh`, so what was typed into a dialog left by its Wizard
    // button is not carried on.
    SiteSettings site = fresh;
    const int answer = RunModalDialog(new ftp_options::CNewSiteDialog(site, recent, parent));
    if (answer == QDialog::Accepted) return site;
    if (answer != ftp_options::CNewSiteDialog::kWizardWanted) return std::nullopt;
    wizardFirst = true;
  }
}

}  // namespace ftp_wizard
