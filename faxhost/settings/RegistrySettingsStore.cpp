/*
 * Passes the fax program's settings calls on to the platform's store, always under the current
 * user, and converts between its typed values and plain numbers or text. UseSuiteSettingsStore
 * reopens the platform's store and installs an adapter for it. The adapter holds only a reference,
 * so the platform's store must outlive it.
 */
#include "faxhost/settings/RegistrySettingsStore.h"

#include "platform/settings/DefaultSettingsStore.h"
#include "platform/settings/SettingsStore.h"

namespace faxtide {

using platform::SettingsRoot;
using platform::SettingsValue;
using platform::ValueType;

std::optional<int32_t> CRegistrySettingsStore::ReadInt(const std::string& keyPath,
                                                       const std::string& name) {
  std::optional<SettingsValue> v = store_.GetValue(SettingsRoot::CurrentUser, keyPath, name);
  // A value of another type is reported as absent, never converted.
  if (!v || v->type != ValueType::Dword) return std::nullopt;
  return static_cast<int32_t>(v->number);
}

bool CRegistrySettingsStore::WriteInt(const std::string& keyPath, const std::string& name,
                                      int32_t value) {
  SettingsValue v;
  v.type = ValueType::Dword;
  // Negative numbers survive the trip: -1 is stored as 4294967295 and ReadInt casts it back to -1.
  v.number = static_cast<uint32_t>(value);
  return store_.SetValue(SettingsRoot::CurrentUser, keyPath, name, v);
}

std::optional<std::string> CRegistrySettingsStore::ReadText(const std::string& keyPath,
                                                            const std::string& name) {
  std::optional<SettingsValue> v = store_.GetValue(SettingsRoot::CurrentUser, keyPath, name);
  if (!v || v->type != ValueType::Text) return std::nullopt;
  return v->bytes;
}

bool CRegistrySettingsStore::WriteText(const std::string& keyPath, const std::string& name,
                                       const std::string& value) {
  SettingsValue v;
  v.type = ValueType::Text;
  v.bytes = value;
  return store_.SetValue(SettingsRoot::CurrentUser, keyPath, name, v);
}

std::optional<std::vector<std::pair<std::string, std::string>>>
CRegistrySettingsStore::TextValues(const std::string& keyPath) {
  // Tells a missing key, which gives nullopt, from one without values, which gives an empty list.
  if (!store_.KeyExists(SettingsRoot::CurrentUser, keyPath)) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> out;
  // The count isn't asked for: the index runs from 0 until the store has no name for it.
  for (int i = 0;; ++i) {
    std::optional<std::string> name = store_.ValueName(SettingsRoot::CurrentUser, keyPath, i);
    if (!name) break;
    std::optional<SettingsValue> v = store_.GetValue(SettingsRoot::CurrentUser, keyPath, *name);
    // Values that are not text end the list, as a failed read would.
    if (!v || v->type != ValueType::Text) break;
    out.emplace_back(*name, v->bytes);
  }
  return out;
}

void UseSuiteSettingsStore() {
  // Opened afresh, so that a changed VELMORA_REGISTRY is followed.
  InstallSettingsStore(nullptr);
  // The adapter installed earlier may refer to the store that is reopened here, so it was replaced
  // by a memory store and destroyed first. Its values are not carried over.
  platform::ReopenDefaultSettingsStore();
  // The reference is taken only after the reopening, so the new adapter refers to the store now in
  // use.
  InstallSettingsStore(std::make_unique<CRegistrySettingsStore>(platform::DefaultSettingsStore()));
}

}  // namespace faxtide
