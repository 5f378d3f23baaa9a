#include "ftp/engine/security/SiteSecurityStore.h"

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

std::string OptionsPath(const SiteSettings& site) {
  return CSettingsKey::SuitePath() + "Site Options\\" + site.hostName + ":" + std::to_string(site.port);
}

bool UsableHost(const SiteSettings& site) {
  return !site.hostName.empty() && site.hostName.find('\\') == std::string::npos;
}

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
}

void SaveSiteSecurity(const SiteSettings& site) {
  if (!UsableHost(site)) return;
  const std::string path = OptionsPath(site);
  platform::SettingsStore::Transaction transaction(platform::DefaultSettingsStore());
  WriteNumber(path, kTls, uint32_t(site.tlsMode));
  WriteNumber(path, kFeatures, site.askFeatures ? 1 : 0);
  WriteNumber(path, kMachineListings, site.machineListings ? 1 : 0);
  if (site.identityFile.empty()) {
    platform::DefaultSettingsStore().DeleteValue(SettingsRoot::CurrentUser, path, kIdentityFile);
  } else {
    platform::SettingsValue identity;
    identity.bytes = site.identityFile;
    platform::DefaultSettingsStore().SetValue(SettingsRoot::CurrentUser, path, kIdentityFile, identity);
  }
  transaction.Commit();
}

void ApplyNewSiteSecurity(SiteSettings& site) {
  site.tlsMode = TlsMode::IfOffered;
  site.askFeatures = true;
  site.machineListings = true;
}
