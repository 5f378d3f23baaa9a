#pragma once
// The machine entries of a ~/.netrc file, as FTP sites with their logins.

#include "ftp/app/siteimport/ImportedSite.h"

#include <string_view>

namespace siteimport {

// Each "machine" entry becomes an FTP site named after its host; the "default" entry names
// no host and is skipped with a message, macro definitions are passed over.
ImportResult ReadNetrcSites(std::string_view text);

}  // namespace siteimport
