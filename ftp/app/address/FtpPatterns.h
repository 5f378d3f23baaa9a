#pragma once
// The addresses the ftp program publishes as its own: sites and folders ("Browse FTP Site")
// and single files ("Download File").

#include "framework/patterns/PatternSet.h"

namespace ftp {

// Labels of the two handler commands (string table entries 61465 and 61466).
inline constexpr const char* kBrowseSiteCommand = "Browse FTP Site";
inline constexpr const char* kDownloadFileCommand = "Download File";

void DeclareFtpPatterns(framework::CPatternSet& set);

}  // namespace ftp
