#pragma once
// The site manager file of FileZilla (sitemanager.xml): its sites read into imported sites,
// and sites written back in a form FileZilla reads.

#include "ftp/app/siteimport/ImportedSite.h"

#include <string>
#include <string_view>
#include <vector>

namespace siteimport {

// The sites of a site manager file. A file that is not well-formed XML, declares a document
// type or uses entities is refused whole; a site that cannot be used (no host, a port out of
// range, a protocol this program lacks, a damaged password) is skipped with a message.
ImportResult ReadFileZillaSites(std::string_view xml);

// A site manager file holding `sites`, in their folders. Passwords go along only when
// `withPasswords`, and then as that format keeps them: base64, which anyone can read.
std::string WriteFileZillaSites(const std::vector<ImportedSite>& sites, bool withPasswords);

// FileZilla keeps a remote folder as "type prefix-length prefix (length segment)...";
// "1 0 4 home 4 user" is /home/user. Nothing when the text is not such a path.
std::optional<std::string> DecodeFileZillaPath(std::string_view encoded, HostType hostType);
std::string EncodeFileZillaPath(std::string_view path, HostType hostType);

}  // namespace siteimport
