#pragma once
// The FTP site file: the shared header (version 4), the site section, and the cached
// folder tree when the site saves directory information. Reading never changes anything
// until the whole file has been read; a damaged file is refused with the reason.

#include "framework/document/SiteFileHeader.h"
#include "ftp/app/model/FolderTree.h"
#include "ftp/engine/site/SiteSettings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class CPasswordProtector;
}

inline constexpr std::int32_t kFtpSiteFileVersion = 4;

struct SiteFileRead {
  bool ok = false;
  std::string error;  // what was wrong and where, when !ok
  SiteFileHeader header;
  // A shortcut (address-only flag set): only the header was read; open header.address.
  bool shortcut = false;
  SiteSettings site;
  // The directory section was read and is at treeOffset of the bytes; otherwise the tree
  // starts empty (a file without it, of an older version, or ending where it would begin).
  bool hasTree = false;
  std::size_t treeOffset = 0;
};

// Reads a site file over `base` (the fresh record whose options the file never changes).
SiteFileRead ReadSiteFile(std::string_view bytes, const SiteSettings& base, platform::CPasswordProtector& protector,
                          std::vector<std::string>& notices);

// The whole file. `tree` is written when the site saves directory information; none
// writes an empty tree then.
std::string WriteSiteFile(const SiteFileHeader& header, const SiteSettings& site, const CFolderTree* tree,
                          platform::CPasswordProtector& protector, std::vector<std::string>& notices);
