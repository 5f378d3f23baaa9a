#pragma once
// The finger site file (*.fgr): the suite's site-file header (marker, version, address-only
// flag, address, host name, display name; files of the earliest layout start with the
// flag), then host, port and user. A file whose address-only flag is set names its site by
// the address alone, which is how other programs of the suite hand a site over.

#include "finger/query/FingerAddress.h"

#include <optional>
#include <string>
#include <string_view>

class CArchiveWriter;

namespace finger {

// The fields after the header.
void WriteSiteFields(CArchiveWriter& out, const FingerSite& site);
// A whole file as the finger program writes it (version 0).
std::string EncodeSiteFile(const FingerSite& site);

struct SiteFileContents {
  FingerSite site;
  bool addressOnly = false;  // the site came from the header's address
};

// The site a file holds, or nothing when the file is cut short, its texts do not fit,
// or the site is not one a query can be made for (no host, a line break or NUL in host
// or user, a port outside 1 to 65535, a host or user longer than the fields take).
std::optional<SiteFileContents> DecodeSiteFile(std::string_view bytes);

}  // namespace finger
