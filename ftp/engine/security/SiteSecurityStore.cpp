/*
 * Moves a site's security options between its SiteSettings record and the current user's settings,
 * and remembers there which servers have spoken TLS. Both uses share one key per host and port,
 * but under separate value names: saving a site neither writes nor removes the TLS memory. Loading
 * is value by value, so whatever is absent or of the wrong type leaves that field of the record
 * alone.
 */
#include "ftp/engine/security/SiteSecurityStore.h"

#include "ftp/engine/security/TlsMemory.h"

#include "framework/settings/SettingsKey.h"
#include "platform/settings/DefaultSettingsStore.h"

#include <optional>
#include <string>

namespace {

using platform::SettingsRoot;

constexpr const char* kTls = "TLS";
constexpr const char* kFeatures = "Features";
constexpr const char* kMachineListings = "MachineListings";
constexpr const char* kIdentityFile = "IdentityFile";
constexpr const char* kPassive = "Passive";
constexpr const char* kSpokeTls = "SpokeTls";

// Host "ftp.example.com" with port 21 gives "Site Options\ftp.example.com:21" below the suite
// path; the same host on port 2121 has options of its own.
std::string OptionsPath(const std::string& host, int32_t port) {
  return CSettingsKey::SuitePath() + "Site Options\\" + host + ":" + std::to_string(port);
}

std::string OptionsPath(const SiteSettings& site) { return OptionsPath(site.hostName, site.port); }

// A backslash separates key levels, so a host containing one would land in a different key.
// Callers then skip the store altogether.
bool UsableHost(const std::string& host) { return !host.empty() && host.find('\\') == std::string::npos; }

bool UsableHost(const SiteSettings& site) { return UsableHost(site.hostName); }

// Gives nullopt both for a missing value and for one that is not a Dword, so that callers can tell
// "not stored" from a stored 0.
std::optional<uint32_t> ReadNumber(const std::string& path, const char* name) {
  const auto value = platform::DefaultSettingsStore().GetValue(SettingsRoot::CurrentUser, path, name);
  if (!value || value->type != platform::ValueType::Dword) return std::nullopt;
  return value->number;
}

void WriteNumber(const std::string& path, const char* name, uint32_t number) {
  platform::SettingsValue value;
  value.type = platform::ValueType::Dword;
  value.number = number;
  platform::DefaultSettingsStore().SetValue(SettingsRoot::CurrentUser, path, name, value);
}

}  // namespace

void LoadSiteSecurity(SiteSettings& site) {
  if (!UsableHost(site)) return;
  const std::string path = OptionsPath(site);
  if (const auto mode = ReadNumber(path, kTls)) {
    // A number from a newer program is read as the strictest mode rather than as plain.
    site.tlsMode = *mode <= uint32_t(TlsMode::Sftp) ? TlsMode(*mode) : TlsMode::Required;
  }
  const auto identity = platform::DefaultSettingsStore().GetValue(SettingsRoot::CurrentUser, path, kIdentityFile);
  if (identity && identity->type == platform::ValueType::Text) site.identityFile = identity->bytes;
  if (const auto features = ReadNumber(path, kFeatures)) site.askFeatures = *features != 0;
  if (const auto listings = ReadNumber(path, kMachineListings)) site.machineListings = *listings != 0;
  if (const auto passive = ReadNumber(path, kPassive)) site.passiveMode = *passive != 0;
}

void SaveSiteSecurity(const SiteSettings& site) {
  if (!UsableHost(site)) return;
  const std::string path = OptionsPath(site);
  // The writes and the delete below form one transaction, so a new option has to be written before
  // the Commit at the end.
  platform::SettingsStore::Transaction transaction(platform::DefaultSettingsStore());
  // The enumerator's number is the stored format: renumbering TlsMode would change the meaning of
  // options already saved.
  WriteNumber(path, kTls, uint32_t(site.tlsMode));
  WriteNumber(path, kFeatures, site.askFeatures ? 1 : 0);
  WriteNumber(path, kMachineListings, site.machineListings ? 1 : 0);
  // An empty name is stored as no value at all. Loading then leaves the record's identityFile as
  // it is rather than clearing it.
  if (site.identityFile.empty()) {
    platform::DefaultSettingsStore().DeleteValue(SettingsRoot::CurrentUser, path, kIdentityFile);
  } else {
    platform::SettingsValue identity;
    identity.bytes = site.identityFile;
    platform::DefaultSettingsStore().SetValue(SettingsRoot::CurrentUser, path, kIdentityFile, identity);
  }
  WriteNumber(path, kPassive, site.passiveMode ? 1 : 0);
  transaction.Commit();
}

// Changes only the record; the store learns of these values when SaveSiteSecurity is called. The
// identity file is left untouched.
void ApplyNewSiteSecurity(SiteSettings& site) {
  site.tlsMode = TlsMode::IfOffered;
  site.askFeatures = true;
  site.machineListings = true;
  // Active data connections fail behind every home router; the engine falls back to them
  // only when the server refuses passive mode.
  site.passiveMode = true;
}

bool CStoredTlsMemory::SpokeTlsBefore(const std::string& host, int32_t port) const {
  if (!UsableHost(host)) return false;
  const auto spoke = ReadNumber(OptionsPath(host, port), kSpokeTls);
  return spoke && *spoke != 0;
}

void CStoredTlsMemory::RememberTls(const std::string& host, int32_t port) {
  // The flag is written once and not again on later calls, and nothing here resets it.
  if (!UsableHost(host) || SpokeTlsBefore(host, port)) return;
  WriteNumber(OptionsPath(host, port), kSpokeTls, 1);
}
