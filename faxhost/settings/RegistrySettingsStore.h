#pragma once
// The fax program's settings kept in the suite's settings store, under the current user.

#include "faxhost/settings/FaxSettings.h"

namespace platform {
class SettingsStore;
}

namespace faxtide {

class CRegistrySettingsStore : public CSettingsStore {
 public:
  explicit CRegistrySettingsStore(platform::SettingsStore& store) : store_(store) {}

  std::optional<int32_t> ReadInt(const std::string& keyPath, const std::string& name) override;
  bool WriteInt(const std::string& keyPath, const std::string& name, int32_t value) override;
  std::optional<std::string> ReadText(const std::string& keyPath,
                                      const std::string& name) override;
  bool WriteText(const std::string& keyPath, const std::string& name,
                 const std::string& value) override;
  std::optional<std::vector<std::pair<std::string, std::string>>> TextValues(
      const std::string& keyPath) override;

 private:
  platform::SettingsStore& store_;
};

// Makes the user's suite settings store (the per-user file, or $VELMORA_REGISTRY) the
// process's store.
void UseSuiteSettingsStore();

}  // namespace faxtide
