#pragma once
// A site's connection fields as the site file and the recent sites store them: seventeen
// fields, the password present only when it is remembered, and then sealed.

#include "framework/archive/ArchiveCodec.h"
#include "ftp/engine/site/SiteSettings.h"

#include <string>
#include <vector>

namespace platform {
class CPasswordProtector;
}

// Writes the site fields. A remembered password that cannot be protected is left out (an
// empty field) and a notice says so; it is never written in clear.
void WriteSiteSection(CArchiveWriter& out, const SiteSettings& site, platform::CPasswordProtector& protector,
                      std::vector<std::string>& notices);

// Reads the site fields into `site`, which is changed only when the whole section was
// there. A port outside 1-65535 or an unknown host type gives the default, with a notice;
// a password without the protection mark is taken as it is.
bool ReadSiteSection(CArchiveReader& in, SiteSettings& site, platform::CPasswordProtector& protector,
                     std::vector<std::string>& notices);
