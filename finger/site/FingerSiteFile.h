#pragma once
// The finger site file (*.fgr): the suite's site-file header (marker, version, address-only
// flag, address, host name, display name; files of the earliest layout start with the
// flag), then host, port and user. A file whose address-only flag is set names its site by
// the address alone, which is how other programs of the suite hand a site over.

#include "finger/query/FingerAddress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace finger {

std::string EncodeSiteFile(const FingerSite& site);

// The site a file holds, or nothing when the file is cut short, its texts do not fit,
// or the site is not one a query can be made for (no host, a line break or NUL in host
// or user, a port outside 1 to 65535).
std::optional<FingerSite> DecodeSiteFile(std::string_view bytes);

// Reading and writing whole files; a write goes to a temporary file that replaces the
// old one only once it is complete. The error text is empty on success.
std::optional<FingerSite> ReadSiteFile(const std::string& path, std::string& error);
bool WriteSiteFile(const std::string& path, const FingerSite& site, std::string& error);

}  // namespace finger
