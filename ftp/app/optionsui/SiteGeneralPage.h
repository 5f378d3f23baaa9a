#pragma once
// The site's General page and the "FTP Properties" sheet that shows it alone, on a copy of
// the site's settings.

#include "framework/dialogs/PropertySheet.h"
#include "ftp/app/optionsui/SiteFieldsForm.h"

namespace ftp_options {

class CSiteGeneralPage : public framework::CBasePropertyPage {
 public:
  explicit CSiteGeneralPage(SiteSettings& site);
  CSiteFieldsForm* Form() const { return form_; }

 protected:
  void OnInitPage() override;
  void OnOK() override;

 private:
  SiteSettings& site_;
  CSiteFieldsForm* form_;
};

// The "FTP Properties" sheet over `copy`; OK has put the page's fields into it.
class CSitePropertiesSheet : public framework::CBasePropertySheet {
 public:
  CSitePropertiesSheet(SiteSettings& copy, QWidget* parent);
  CSiteGeneralPage* GeneralPage() const { return page_; }

 private:
  CSiteGeneralPage* page_;
};

}  // namespace ftp_options
