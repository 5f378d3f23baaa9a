/*
 * Keeps the path list in memory and mirrors each change to the settings. Load has to come before
 * the first Add: Save rewrites all size_ entries, so an Add to a list not yet loaded would replace
 * the stored paths.
 */
#include "finger/site/RecentFiles.h"

#include "framework/settings/SettingsKey.h"

#include <algorithm>

namespace finger {
namespace {

CSettingsKey ListKey() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey("Recent File List");
  return key;
}

std::string EntryName(size_t i) { return "File" + std::to_string(i + 1); }

}  // namespace

void CRecentFiles::Load() {
  paths_.clear();
  CSettingsKey key = ListKey();
  for (int i = 0; i < size_; ++i) {
    std::string path = key.GetString(EntryName(i));
    // Empty entries are skipped, so the paths after a gap move up.
    if (!path.empty()) paths_.push_back(std::move(path));
  }
}

void CRecentFiles::Add(const std::string& path) {
  Remove(path);
  paths_.insert(paths_.begin(), path);
  if (int(paths_.size()) > size_) paths_.resize(size_);
  Save();
}

void CRecentFiles::Remove(const std::string& path) {
  const auto at = std::find(paths_.begin(), paths_.end(), path);
  if (at == paths_.end()) return;
  paths_.erase(at);
  Save();
}

void CRecentFiles::Save() const {
  CSettingsTransaction transaction;
  CSettingsKey key = ListKey();
  for (int i = 0; i < size_; ++i) {
    const std::string name = EntryName(i);
    if (i < int(paths_.size())) {
      key.SetString(name, paths_[i]);
    } else if (key.ValueExists(name)) {
      key.DeleteValue(name);
    }
  }
  transaction.Commit();
}

}  // namespace finger
