#pragma once
// The header every site file of the suite starts with: a marker, the document's version,
// the address-only flag of a shortcut, then the site's address, host name and display name.
// Files of the earliest layout begin with the flag itself and have no version.

#include "framework/archive/ArchiveCodec.h"

#include <cstdint>
#include <string>

inline constexpr std::int32_t kSiteFileMarker = -1;

struct SiteFileHeader {
  std::int32_t version = 0;
  std::int32_t addressOnly = 0;  // non-zero: a shortcut, to be opened from `address`
  std::string address;
  std::string hostName;
  std::string displayName;
};

// Writes the current layout; the address-only flag is always written as 0.
void WriteSiteFileHeader(CArchiveWriter& out, const SiteFileHeader& header);
// The header of a shortcut: no version, the address-only flag set, so that whoever opens
// it opens the address rather than reading a site.
void WriteShortcutHeader(CArchiveWriter& out, const std::string& address,
                         const std::string& hostName, const std::string& displayName);
// Reads either layout; false when the input ends inside the header.
bool ReadSiteFileHeader(CArchiveReader& in, SiteFileHeader& header);
