/*
 * Loads and saves the FTP options, which live in two places. Settings shared with the rest of the
 * program are separate values under the general key, while the FTP-only ones are packed into one
 * binary record under the program's own section. LoadOptions and SaveOptions handle both, leaving
 * the record to DecodeOptionsRecord and EncodeOptionsRecord, whose fields must stay in the same
 * order. Problems are collected as notices for the caller; the overloads without a protector print
 * them to standard error.
 */
#include "ftp/app/options/FtpOptions.h"

#include "ftp/engine/job/JobTypes.h"

#include <algorithm>
#include "framework/archive/ArchiveCodec.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/options/StoredColour.h"
#include "ftp/app/settings/SiteDefaults.h"
#include "platform/secrets/PasswordProtector.h"
#include "platform/virusscan/VirusScanner.h"

#include <algorithm>
#include <iostream>

namespace {

// Stored numbers above these two bounds are read as the default, so an enumerator added at the end
// of either enum needs its bound moved too.
constexpr std::int16_t kLastFirewallType = static_cast<std::int16_t>(FirewallType::ProxyOpen);
constexpr std::int16_t kLastAsciiFormat = static_cast<std::int16_t>(AsciiFormat::CarriageControl);

// The shared values in the order they are saved.
struct SharedFlag {
  const char* name;
  // A pointer to member lets loading and saving walk the same tables, so a flag added to one takes
  // part in both.
  bool SiteSettings::*field;
};
constexpr SharedFlag kSharedFlagsBeforeAfterEach[] = {
    {"NotifyFlashIcon", &SiteSettings::flashIcon},
    {"NotifyPlaySound", &SiteSettings::playSound},
    {"NotifyRestoreApp", &SiteSettings::restoreApplication},
};
constexpr SharedFlag kSharedFlagsAfterDownloadPath[] = {
    {"ConfirmFileOverwrite", &SiteSettings::confirmOverwrite},
    {"AutoLaunchDownload", &SiteSettings::launchAfterDownload},
    {"DisplayTransferHistory", &SiteSettings::transferHistory},
    {"MinimizeTransferDialog", &SiteSettings::minimisedTransferWindow},
    {"ViewIncrementalImages", &SiteSettings::viewImagesWhileDownloading},
    {"ScanFiles", &SiteSettings::virusCheck},
};

void ReportNotices(const std::vector<std::string>& notices) {
  for (const std::string& notice : notices) std::cerr << notice << '\n';
}

}  // namespace

std::string EncodeOptionsRecord(const SiteSettings& options, platform::CPasswordProtector& protector,
                                std::vector<std::string>& notices) {
  std::string bytes;
  CArchiveWriter out(bytes);
  out.Flag(options.useFirewall);
  out.Flag(options.passiveMode);
  out.Text(options.firewallHostName);
  out.Text(options.firewallUserId);
  out.Flag(options.firewallRememberPassword);
  // The password text is present only when the flag before it is set, and DecodeOptionsRecord
  // decides by that flag whether to read it.
  if (options.firewallRememberPassword) {
    const std::optional<std::string> sealed = protector.Protect(options.firewallPassword);
    if (!sealed) notices.push_back("The firewall password could not be protected, so it was not saved.");
    // When sealing fails an empty text still goes out; without it the reader would take the port's
    // bytes for the password.
    out.Text(sealed.value_or(std::string()));
  }
  out.I32(options.firewallPort);
  out.I16(static_cast<std::int16_t>(options.firewallType));
  out.Flag(options.refreshHostWhereApplicable);
  out.Flag(options.confirmFileNameWhenSaving);
  out.I32(options.keyboardSelectDelayMs);
  out.I16(static_cast<std::int16_t>(options.transferType));
  out.I16(static_cast<std::int16_t>(options.asciiFormat));
  out.I32(options.loginRetries);
  // The number of colours is not stored, so a change to the length of logColours changes the
  // record's layout.
  for (std::uint32_t colour : options.logColours) out.U32(ColourToStored(colour));
  return bytes;
}

bool DecodeOptionsRecord(std::string_view bytes, SiteSettings& options, platform::CPasswordProtector& protector,
                         std::vector<std::string>& notices) {
  CArchiveReader in(bytes);
  // Reading into a copy leaves options untouched when the record ends early. Starting from options
  // carries over what the record does not hold, such as the download folder.
  SiteSettings read = options;
  std::string password;
  std::int16_t firewallType = 0, transferType = 0, asciiFormat = 0;
  if (!in.Flag(read.useFirewall) || !in.Flag(read.passiveMode) || !in.Text(read.firewallHostName) ||
      !in.Text(read.firewallUserId) || !in.Flag(read.firewallRememberPassword)) {
    return false;
  }
  if (read.firewallRememberPassword && !in.Text(password)) return false;
  // The enum values are read as plain numbers first, so that they can be range-checked before they
  // are cast.
  if (!in.I32(read.firewallPort) || !in.I16(firewallType) || !in.Flag(read.refreshHostWhereApplicable) ||
      !in.Flag(read.confirmFileNameWhenSaving) || !in.I32(read.keyboardSelectDelayMs) || !in.I16(transferType) ||
      !in.I16(asciiFormat) || !in.I32(read.loginRetries)) {
    return false;
  }
  for (std::uint32_t& colour : read.logColours) {
    std::uint32_t stored = 0;
    if (!in.U32(stored)) return false;
    colour = ColourFromStored(stored);
  }

  // The whole record has been read by now. From here on a bad value is replaced on its own and
  // does not reject the record; only the port and the password leave a notice.
  const SiteSettings defaults;
  if (read.firewallPort < 1 || read.firewallPort > 65535) {
    notices.push_back("The stored firewall port is not a port; the default port 21 is used.");
    read.firewallPort = defaults.firewallPort;
  }
  read.firewallType = firewallType >= 0 && firewallType <= kLastFirewallType ? static_cast<FirewallType>(firewallType)
                                                                              : defaults.firewallType;
  // 0 is Ascii and every other number, even a negative one, is Binary, so this field needs no
  // default.
  read.transferType = transferType == 0 ? TransferType::Ascii : TransferType::Binary;
  read.asciiFormat = asciiFormat >= 0 && asciiFormat <= kLastAsciiFormat ? static_cast<AsciiFormat>(asciiFormat)
                                                                          : defaults.asciiFormat;
  if (read.loginRetries < 0) read.loginRetries = defaults.loginRetries;
  if (read.keyboardSelectDelayMs < 0) read.keyboardSelectDelayMs = defaults.keyboardSelectDelayMs;
  // The copy may have brought a password along from options; it must not survive when the record
  // says none is remembered.
  read.firewallPassword.clear();
  if (read.firewallRememberPassword) {
    platform::CPasswordProtector::Revealed revealed = protector.Reveal(password);
    if (revealed.ok) {
      read.firewallPassword = std::move(revealed.password);
    } else {
      // The load still succeeds, with an empty password and the remember flag left on.
      notices.push_back("The remembered firewall password could not be recovered (" + revealed.error + ").");
    }
  }
  options = std::move(read);
  return true;
}

// A shared value that is not in the store leaves the caller's setting as it was, so options must
// hold usable defaults beforehand.
void LoadOptions(SiteSettings& options, platform::CPasswordProtector& protector, std::vector<std::string>& notices) {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  for (const SharedFlag& flag : kSharedFlagsBeforeAfterEach) {
    if (general.ValueExists(flag.name)) options.*flag.field = general.GetDword(flag.name) != 0;
  }
  if (general.ValueExists("NotifyAfterEach")) options.groupTransfers = static_cast<int32_t>(general.GetDword("NotifyAfterEach"));
  if (general.ValueExists("DownloadPath")) options.downloadFolder = general.GetString("DownloadPath");
  // A stored 0 is raised to 1. So is 4294967295, which becomes -1 when taken as signed.
  if (general.ValueExists("TransferConnections")) {
    options.transferConnections = std::clamp<int32_t>(static_cast<int32_t>(general.GetDword("TransferConnections")), 1,
                                                      kMaxJobConnections);
  }
  for (const SharedFlag& flag : kSharedFlagsAfterDownloadPath) {
    if (general.ValueExists(flag.name)) options.*flag.field = general.GetDword(flag.name) != 0;
  }
  // The minimum is taken while the number is still unsigned: 4294967295 gives kLongestIdleTimeout,
  // where casting first would give -1.
  if (general.ValueExists(kIdleTimeoutValue)) {
    // A stored value past any sensible wait is taken as the longest the page offers.
    options.idleTimeoutSeconds =
        static_cast<int32_t>(std::min<std::uint32_t>(general.GetDword(kIdleTimeoutValue), kLongestIdleTimeout));
  }

  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  program.ChangeKey(kSettingsSection);
  std::string record;
  // A record that cannot be fetched passes silently and leaves the FTP-only options as they were.
  // The notice is for one that is there but does not decode.
  if (program.GetBinary(kOptionsValue, record) && !DecodeOptionsRecord(record, options, protector, notices)) {
    notices.push_back("The stored FTP options are damaged; the defaults are used until they are saved again.");
  }
}

void LoadOptions(SiteSettings& options) {
  std::vector<std::string> notices;
  LoadOptions(options, platform::CPasswordProtector::Default(), notices);
  ReportNotices(notices);
}

// Writes every shared value, changed or not, so later loads find them in the store and no longer
// keep the caller's defaults.
void SaveOptions(const SiteSettings& options, platform::CPasswordProtector& protector,
                 std::vector<std::string>& notices) {
  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  program.ChangeKey(kSettingsSection);
  program.SetBinary(kOptionsValue, EncodeOptionsRecord(options, protector, notices));

  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  for (const SharedFlag& flag : kSharedFlagsBeforeAfterEach) general.SetDword(flag.name, options.*flag.field ? 1 : 0);
  general.SetDword("NotifyAfterEach", static_cast<std::uint32_t>(options.groupTransfers));
  general.SetString("DownloadPath", options.downloadFolder);
  general.SetDword("TransferConnections", static_cast<std::uint32_t>(options.transferConnections));
  for (const SharedFlag& flag : kSharedFlagsAfterDownloadPath) general.SetDword(flag.name, options.*flag.field ? 1 : 0);
  // A negative timeout is stored as 0. Cast directly, -1 would become 4294967295, which
  // LoadOptions would read as the longest wait.
  general.SetDword(kIdleTimeoutValue, static_cast<std::uint32_t>(std::max(options.idleTimeoutSeconds, 0)));
}

void SaveOptions(const SiteSettings& options) {
  std::vector<std::string> notices;
  SaveOptions(options, platform::CPasswordProtector::Default(), notices);
  ReportNotices(notices);
}

// The stored options are applied last, so they win over what MakeSiteSettingsFromStore set, and
// fields without a stored value keep its result.
SiteSettings MakeSiteWithOptions(platform::CPasswordProtector& protector, std::vector<std::string>& notices) {
  SiteSettings site = MakeSiteSettingsFromStore();
  LoadOptions(site, protector, notices);
  return site;
}

std::string VirusDatabaseFolder() {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  std::string folder = general.GetString("VirusDatabaseFolder");
  // An empty setting means the system's own database folder.
  return folder.empty() ? platform::SystemVirusDatabaseFolder() : folder;
}
