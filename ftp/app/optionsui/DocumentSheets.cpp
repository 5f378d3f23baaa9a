/*
 * Runs the options sheet on the document's site record, which must exist, then calls OptionsEdited
 * whatever the result, and hands that result back.
 */
#include "ftp/app/optionsui/DocumentSheets.h"

#include "ftp/app/document/FtpDoc.h"
#include "ftp/app/optionsui/OptionsSheet.h"

namespace ftp_options {

int EditDocumentOptions(CFtpDoc& doc, QWidget* parent, const OptionsServices& services,
                        const std::vector<framework::CBasePropertyPage*>& extraPages) {
  const int result = RunOptionsSheet(*doc.GetSite(), services, parent, extraPages);
  doc.OptionsEdited();
  return result;
}

}  // namespace ftp_options
