#pragma once
// lftp's bookmarks (~/.local/share/lftp/bookmarks, or ~/.lftp/bookmarks): one site a line,
// its name, a tab or blanks, and its address.

#include "ftp/app/siteimport/ImportedSite.h"

#include <string_view>

namespace siteimport {

// Lines naming ftp://, ftps:// or sftp:// addresses become sites; others are skipped with a
// message, blank lines and # comments without one.
ImportResult ReadLftpBookmarks(std::string_view text);

// The one place that turns an address of those three kinds into a site named `name`;
// nothing, with the reason in `why`, for any other address.
std::optional<ImportedSite> SiteFromAddress(const std::string& name, std::string_view address, std::string& why);

}  // namespace siteimport
