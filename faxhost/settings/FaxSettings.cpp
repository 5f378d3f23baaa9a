/*
 * Resolves numeric setting ids to a key path and value name through registered descriptors, then
 * reads or writes the value in whichever store is installed. The descriptors and the store are two
 * separate pieces of process-wide state, so replacing the store keeps the registrations. A module
 * must register its descriptors before it reads or writes, since unknown ids fail. The in-memory
 * store used by default is a plain list searched from the front. Nothing here takes a lock.
 */
#include "faxhost/settings/FaxSettings.h"

#include <QString>
#include <algorithm>
#include <map>

namespace faxtide {
namespace {

// Registry names compare without regard to case.
bool SameName(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Built on first use, so a store exists however early in the program a setting is asked for.
std::unique_ptr<CSettingsStore>& StoreSlot() {
  static std::unique_ptr<CSettingsStore> store = std::make_unique<CMemorySettingsStore>();
  return store;
}

std::map<int, SettingDescriptors>& Descriptors() {
  static std::map<int, SettingDescriptors> descriptors;
  return descriptors;
}

// The pointer leads into the descriptor's own vector, so it must not be kept across a registration
// that may add keys.
const SettingKey* FindKey(const SettingDescriptors& d, int sectionId, int keyId) {
  for (const SettingKey& key : d.keys)
    if (key.sectionId == sectionId && key.keyId == keyId) return &key;
  return nullptr;
}

}  // namespace

// The result points into values_ and holds only until the next value is added, which may move the
// list.
CMemorySettingsStore::Value* CMemorySettingsStore::Find(const std::string& keyPath,
                                                         const std::string& name) {
  for (Value& v : values_)
    if (SameName(v.key, keyPath) && SameName(v.name, name)) return &v;
  return nullptr;
}

std::optional<int32_t> CMemorySettingsStore::ReadInt(const std::string& keyPath,
                                                     const std::string& name) {
  const Value* v = Find(keyPath, name);
  // A value of the other type counts as not stored, so ReadSetting gives the default when the name
  // holds text.
  if (!v || v->isText) return std::nullopt;
  return v->number;
}

bool CMemorySettingsStore::WriteInt(const std::string& keyPath, const std::string& name,
                                    int32_t value) {
  Value* v = Find(keyPath, name);
  if (!v) v = &values_.emplace_back(Value{keyPath, name, false, 0, {}});
  // Writing over a text value turns it into a number. The old text stays in the entry but is no
  // longer returned.
  v->isText = false;
  v->number = value;
  return true;
}

std::optional<std::string> CMemorySettingsStore::ReadText(const std::string& keyPath,
                                                          const std::string& name) {
  const Value* v = Find(keyPath, name);
  if (!v || !v->isText) return std::nullopt;
  return v->text;
}

bool CMemorySettingsStore::WriteText(const std::string& keyPath, const std::string& name,
                                     const std::string& value) {
  Value* v = Find(keyPath, name);
  if (!v) v = &values_.emplace_back(Value{keyPath, name, false, 0, {}});
  v->isText = true;
  v->text = value;
  return true;
}

std::optional<std::vector<std::pair<std::string, std::string>>> CMemorySettingsStore::TextValues(
    const std::string& keyPath) {
  std::vector<std::pair<std::string, std::string>> out;
  bool keyExists = false;
  for (const Value& v : values_) {
    if (!SameName(v.key, keyPath)) continue;
    // Set before the type is looked at: a key that holds only numbers gives an empty list, while
    // one with no values at all gives nullopt.
    keyExists = true;
    if (v.isText) out.emplace_back(v.name, v.text);
  }
  if (!keyExists) return std::nullopt;
  return out;
}

CSettingsStore& SettingsStore() { return *StoreSlot(); }

std::unique_ptr<CSettingsStore> InstallSettingsStore(std::unique_ptr<CSettingsStore> store) {
  // The slot is empty between this line and the next, so SettingsStore() must not be called in
  // between. References obtained from it earlier belong to the store handed back here, and last
  // only as long as the caller keeps that store.
  std::unique_ptr<CSettingsStore> previous = std::move(StoreSlot());
  // A null store means a fresh, empty memory store, which keeps the slot filled.
  StoreSlot() = store ? std::move(store) : std::make_unique<CMemorySettingsStore>();
  return previous;
}

void RegisterSettingDescriptors(const SettingDescriptors& descriptors) {
  // emplace leaves an existing entry alone, so a repeated store number goes on to the merge below.
  auto [it, added] = Descriptors().emplace(descriptors.store, descriptors);
  if (added) return;
  SettingDescriptors& known = it->second;
  // The first registration wins: a later one fills in an empty base or file name and adds new ids,
  // but can't rename a section or change a key's default.
  if (known.registryBase.empty()) known.registryBase = descriptors.registryBase;
  if (known.iniFile.empty()) known.iniFile = descriptors.iniFile;
  for (const SettingSection& s : descriptors.sections) {
    bool present = std::any_of(known.sections.begin(), known.sections.end(),
                               [&](const SettingSection& k) { return k.sectionId == s.sectionId; });
    if (!present) known.sections.push_back(s);
  }
  for (const SettingKey& k : descriptors.keys)
    if (!FindKey(known, k.sectionId, k.keyId)) known.keys.push_back(k);
}

std::string SectionPath(int store, int sectionId) {
  auto it = Descriptors().find(store);
  if (it == Descriptors().end()) return {};
  // The two parts are joined as they are, so the base must end in a backslash: "A\\B\\" and "Send"
  // give "A\\B\\Send".
  for (const SettingSection& s : it->second.sections)
    if (s.sectionId == sectionId) return it->second.registryBase + s.name;
  return {};
}

bool ReadSetting(int store, int sectionId, int keyId, int32_t* value) {
  auto it = Descriptors().find(store);
  if (it == Descriptors().end()) return false;
  const SettingKey* key = FindKey(it->second, sectionId, keyId);
  std::string path = SectionPath(store, sectionId);
  // The key and its section are registered separately, and both must be known before value is
  // touched.
  if (!key || path.empty()) return false;
  *value = SettingsStore().ReadInt(path, key->name).value_or(key->defaultValue);
  return true;
}

bool WriteSetting(int store, int sectionId, int keyId, int32_t value) {
  auto it = Descriptors().find(store);
  if (it == Descriptors().end()) return false;
  const SettingKey* key = FindKey(it->second, sectionId, keyId);
  std::string path = SectionPath(store, sectionId);
  if (!key || path.empty()) return false;
  // False can therefore mean either a missing descriptor or a store that refused the write.
  return SettingsStore().WriteInt(path, key->name, value);
}

std::optional<std::string> ReadNamedSetting(int store, int sectionId, const std::string& name) {
  // Only the section needs a descriptor here, not the name. An unknown section and a value that
  // isn't stored as text both come back as nullopt.
  std::string path = SectionPath(store, sectionId);
  if (path.empty()) return std::nullopt;
  return SettingsStore().ReadText(path, name);
}

bool WriteNamedSetting(int store, int sectionId, const std::string& name,
                       const std::string& value) {
  std::string path = SectionPath(store, sectionId);
  if (path.empty()) return false;
  return SettingsStore().WriteText(path, name, value);
}

}  // namespace faxtide
