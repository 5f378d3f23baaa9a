#pragma once
// The recent lists of the program key's "Recent Lists" section: the five sites last
// defined in the New FTP Site dialog (New1 the most recent), and the ten texts last typed
// in the Folder Name and System Command dialogs.

#include "ftp/engine/site/SiteSettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class CPasswordProtector;
}

inline constexpr int kRecentSiteCount = 5;
inline constexpr int kRecentTextCount = 10;
inline constexpr std::string_view kRecentListsSection = "Recent Lists";
inline constexpr std::string_view kFolderChangeList = "HostDirectoryChange";
inline constexpr std::string_view kFolderCreateList = "HostDirectoryCreate";
inline constexpr std::string_view kSystemCommandList = "SystemCommand";

// The site stored as New`position` (1 to 5), over `base` (the options stay as they are
// there); none when missing or damaged.
std::optional<SiteSettings> ReadRecentSite(int position, const SiteSettings& base,
                                           platform::CPasswordProtector& protector, std::vector<std::string>& notices);
// The host names of New1 to New5 in order, stopping at the first that is missing.
std::vector<std::string> RecentSiteHosts();
// Puts the site at the front; a site of the same host among the first four moves there,
// otherwise the fifth drops off. Sites without a host name are not kept.
void AddRecentSite(const SiteSettings& site, platform::CPasswordProtector& protector,
                   std::vector<std::string>& notices);

// The first `count` entries of the list, stopping at the first missing or empty one.
std::vector<std::string> ReadRecentTexts(std::string_view list, int count = 5);
// Puts `text` at the front; a repeated text moves there.
void AddRecentText(std::string_view list, const std::string& text);
