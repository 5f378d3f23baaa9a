#pragma once
// The fax program's settings: values addressed by (store, section id, key id), resolved
// through descriptor tables that the modules using them register, and kept in a settings
// store that a program installs (the suite's registry, or memory in tests).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace faxtide {

struct SettingSection {
  int sectionId = 0;
  std::string name;
};

struct SettingKey {
  int sectionId = 0;
  int keyId = 0;
  std::string name;
  int32_t defaultValue = 0;
};

// One store's layout: where its sections live and what its keys are called. The INI file
// name is kept for the record; the values themselves always live in the settings store.
struct SettingDescriptors {
  int store = 0;
  std::string iniFile;
  std::string registryBase;  // e.g. "Software\\Velmora\\Faxtide\\7.0\\"
  std::vector<SettingSection> sections;
  std::vector<SettingKey> keys;
};

// Where the values are kept: keys are paths under the current user, values have names.
class CSettingsStore {
 public:
  virtual ~CSettingsStore() = default;
  virtual std::optional<int32_t> ReadInt(const std::string& keyPath, const std::string& name) = 0;
  virtual bool WriteInt(const std::string& keyPath, const std::string& name, int32_t value) = 0;
  virtual std::optional<std::string> ReadText(const std::string& keyPath,
                                              const std::string& name) = 0;
  virtual bool WriteText(const std::string& keyPath, const std::string& name,
                         const std::string& value) = 0;
  // The text values of a key in their stored order; nullopt when the key does not exist.
  virtual std::optional<std::vector<std::pair<std::string, std::string>>> TextValues(
      const std::string& keyPath) = 0;
};

// Keeps everything in memory; for tests and for a program without a registry.
class CMemorySettingsStore : public CSettingsStore {
 public:
  std::optional<int32_t> ReadInt(const std::string& keyPath, const std::string& name) override;
  bool WriteInt(const std::string& keyPath, const std::string& name, int32_t value) override;
  std::optional<std::string> ReadText(const std::string& keyPath,
                                      const std::string& name) override;
  bool WriteText(const std::string& keyPath, const std::string& name,
                 const std::string& value) override;
  std::optional<std::vector<std::pair<std::string, std::string>>> TextValues(
      const std::string& keyPath) override;

 private:
  struct Value {
    std::string key, name;
    bool isText = false;
    int32_t number = 0;
    std::string text;
  };
  Value* Find(const std::string& keyPath, const std::string& name);
  std::vector<Value> values_;
};

// The store the process uses. Installing one returns the previous one; until a program
// installs one, values live in memory.
CSettingsStore& SettingsStore();
std::unique_ptr<CSettingsStore> InstallSettingsStore(std::unique_ptr<CSettingsStore> store);

// Later registrations of the same store add sections and keys to it.
void RegisterSettingDescriptors(const SettingDescriptors& descriptors);

// The key path of a section, e.g. "Software\\Velmora\\Faxtide\\7.0\\General"; empty when
// the store or section is unknown.
std::string SectionPath(int store, int sectionId);

// Gives the stored value, or the key's default when nothing is stored. False only when
// the store, section or key has no descriptor (then `value` is left alone).
bool ReadSetting(int store, int sectionId, int keyId, int32_t* value);
bool WriteSetting(int store, int sectionId, int keyId, int32_t value);

// Values whose names are made at run time (one per phonebook folder, say).
std::optional<std::string> ReadNamedSetting(int store, int sectionId, const std::string& name);
bool WriteNamedSetting(int store, int sectionId, const std::string& name,
                       const std::string& value);

}  // namespace faxtide
