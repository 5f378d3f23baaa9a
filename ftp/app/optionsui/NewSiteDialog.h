#pragma once
// The New FTP Site dialog: the site's fields over a fresh record, the host name chosen
// from the recently defined sites or typed, and a Wizard button that hands over to the
// FTP Connect Wizard.

#include "framework/dialogs/DialogControls.h"
#include "framework/dialogs/HelpDialog.h"
#include "ftp/app/optionsui/SiteFieldsForm.h"

#include <functional>
#include <vector>

class QPushButton;

namespace platform {
class CPasswordProtector;
}

namespace ftp_options {

// Where the recently defined sites are kept (New1, most recent first, to New5).
struct RecentSites {
  // The recent sites over `base`, whose options they keep.
  std::function<std::vector<SiteSettings>(const SiteSettings& base)> load;
  std::function<void(const SiteSettings&)> add;
};
// The recent sites of the settings store, their passwords sealed by `protector`.
RecentSites StoredRecentSites(platform::CPasswordProtector& protector);

class CNewSiteDialog : public framework::CHelpDialog {
 public:
  // The result when the user asks for the wizard instead.
  static constexpr int kWizardWanted = 101;

  CNewSiteDialog(SiteSettings& site, RecentSites recent, QWidget* parent,
                 framework::CMessagePrompter& prompter = framework::MessageBoxPrompter());

  CSiteFieldsForm* Form() const { return form_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* WizardButton() const { return wizard_; }

  void accept() override;

 private:
  void RecentPicked(int index);

  SiteSettings& site_;
  RecentSites recent_;
  std::vector<SiteSettings> recentSites_;
  framework::CMessagePrompter& prompter_;
  CSiteFieldsForm* form_;
  QPushButton* ok_;
  QPushButton* wizard_;
};

}  // namespace ftp_options
