#include "ftp/app/optionsui/DocumentSheets.h"

#include "ftp/app/document/FtpDoc.h"
#include "ftp/app/optionsui/OptionsSheet.h"
#include "ftp/app/optionsui/SiteGeneralPage.h"

namespace ftp_options {

int EditDocumentOptions(CFtpDoc& doc, QWidget* parent, const OptionsServices& services,
                        const std::vector<framework::CBasePropertyPage*>& extraPages) {
  const int result = RunOptionsSheet(*doc.GetSite(), services, parent, extraPages);
  doc.OptionsEdited();
  return result;
}

bool EditSiteProperties(CFtpDoc& doc, QWidget* parent) {
  SiteSettings copy = doc.Site();
  CSitePropertiesSheet sheet(copy, parent);
  if (sheet.DoModal() != QDialog::Accepted) return false;
  doc.ApplyProperties(copy);
  return true;
}

}  // namespace ftp_options
