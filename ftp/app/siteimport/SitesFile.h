#pragma once
// Where other clients keep their sites, and reading any of those files by what it holds.

#include "ftp/app/siteimport/ImportedSite.h"

#include <string>
#include <vector>

namespace siteimport {

enum class SitesFormat { FileZilla, LftpBookmarks, Netrc };

// The files of the user's other clients that exist, in the order the import offers them.
std::vector<std::string> KnownSitesFiles();

// The format of a file, from its name and its first bytes.
SitesFormat DetectFormat(const std::string& path, std::string_view head);

// Reads the file at `path` (refused when it is larger than a site list can be).
ImportResult ReadSitesFile(const std::string& path);

}  // namespace siteimport
