#pragma once
// The Options command (40069) over the document: the sheet edits the document's own
// record, so that the new values take effect at their next use.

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

}  // namespace ftp_options
