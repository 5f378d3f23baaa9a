#pragma once
// The FTP options: where each one is kept (the Options record of the program key, the
// suite's shared General values) and how they are loaded into and saved from a site
// record. The site file never holds them.

#include "ftp/engine/site/SiteSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class CPasswordProtector;
}

// The Options record: the firewall, transfer and appearance options in the site file's
// encoding, the firewall password sealed when it is remembered.
std::string EncodeOptionsRecord(const SiteSettings& options, platform::CPasswordProtector& protector,
                                std::vector<std::string>& notices);
// Takes the record's fields into `options` only when the whole record could be read.
bool DecodeOptionsRecord(std::string_view bytes, SiteSettings& options, platform::CPasswordProtector& protector,
                         std::vector<std::string>& notices);

// The eleven shared values first, then the Options record when it exists and can be read
// whole. A value that is missing leaves its field as it was.
void LoadOptions(SiteSettings& options, platform::CPasswordProtector& protector, std::vector<std::string>& notices);
void LoadOptions(SiteSettings& options);
// The Options record, then the eleven shared values.
void SaveOptions(const SiteSettings& options, platform::CPasswordProtector& protector,
                 std::vector<std::string>& notices);
void SaveOptions(const SiteSettings& options);

// A fresh record with the user's defaults and the stored options: what a new document, a
// reset document and one about to read a site file start from.
SiteSettings MakeSiteWithOptions(platform::CPasswordProtector& protector, std::vector<std::string>& notices);

// Where the virus check finds its signatures: the suite's VirusDatabaseFolder value, else
// the system's ClamAV database.
std::string VirusDatabaseFolder();

// The General key's value of the idle timeout in seconds (0: none), and the longest one the
// Transfers page offers.
inline constexpr const char* kIdleTimeoutValue = "IdleTimeout";
inline constexpr std::uint32_t kLongestIdleTimeout = 3600;

// Program-key values of the options sheet that are not fields of the record.
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kOptionsValue = "Options";
