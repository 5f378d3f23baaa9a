#include "ftp/engine/security/SiteSecurityStore.h"

#include "framework/settings/SettingsKey.h"

#include <string>

namespace {

constexpr const char* kTls = "TLS";
constexpr const char* kFeatures = "Features";
constexpr const char* kMachineListings = "MachineListings";

std::string SiteKeyName(const SiteSettings& site) { return site.hostName + ":" + std::to_string(site.port); }

bool UsableHost(const SiteSettings& site) {
  return !site.hostName.empty() && site.hostName.find('\\') == std::string::npos;
}

CSettingsKey OptionsKey() { return CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kNamed, "Site Options"); }

}  // namespace

void LoadSiteSecurity(SiteSettings& site) {
  if (!UsableHost(site)) return;
  CSettingsKey key = OptionsKey();
  if (!key.KeyExists(SiteKeyName(site))) return;
  key.ChangeKey(SiteKeyName(site));
  if (key.ValueExists(kTls)) {
    const uint32_t mode = key.GetDword(kTls);
    site.tlsMode = mode <= uint32_t(TlsMode::Implicit) ? TlsMode(mode) : TlsMode::Required;
  }
  if (key.ValueExists(kFeatures)) site.askFeatures = key.GetDword(kFeatures) != 0;
  if (key.ValueExists(kMachineListings)) site.machineListings = key.GetDword(kMachineListings) != 0;
}

void SaveSiteSecurity(const SiteSettings& site) {
  if (!UsableHost(site)) return;
  CSettingsKey key = OptionsKey();
  key.ChangeKey(SiteKeyName(site));
  key.SetDword(kTls, uint32_t(site.tlsMode));
  key.SetDword(kFeatures, site.askFeatures ? 1 : 0);
  key.SetDword(kMachineListings, site.machineListings ? 1 : 0);
}

void ApplyNewSiteSecurity(SiteSettings& site) {
  site.tlsMode = TlsMode::IfOffered;
  site.askFeatures = true;
  site.machineListings = true;
}
