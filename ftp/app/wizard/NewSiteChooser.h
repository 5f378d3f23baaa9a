#pragma once
// How the New command asks for a site: the FTP Connect Wizard while the `Wizard` setting
// is on, else the New FTP Site dialog; the dialog's Wizard button runs the wizard, and
// turning the wizard off on its first page brings the dialog.

#include "ftp/app/optionsui/NewSiteDialog.h"
#include "ftp/engine/site/SiteSettings.h"

#include <optional>

class QWidget;

namespace ftp_wizard {

// The site the user defined over `fresh`; none when the user cancelled or the wizard's
// answers gave no site.
std::optional<SiteSettings> ChooseNewSite(const SiteSettings& fresh, QWidget* parent,
                                          const ftp_options::RecentSites& recent);

}  // namespace ftp_wizard
