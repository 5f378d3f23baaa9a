#pragma once
// The document's two sheets as its commands run them: Options (40069) edits the
// document's own record, Properties (57698) a copy of its site that OK hands back.

#include "ftp/app/optionsui/OptionsPage.h"

#include <vector>

class CFtpDoc;
class QWidget;

namespace framework {
class CBasePropertyPage;
}

namespace ftp_options {

// Runs the "FTP Options" sheet on the document's record, with `extraPages` last.
int EditDocumentOptions(CFtpDoc& doc, QWidget* parent, const OptionsServices& services,
                        const std::vector<framework::CBasePropertyPage*>& extraPages = {});

// Runs the "FTP Properties" sheet; OK gives the edited site to the document, which asks
// whether to reconnect when the login changed. Returns whether OK ended the sheet.
bool EditSiteProperties(CFtpDoc& doc, QWidget* parent);

}  // namespace ftp_options
