/*
 * Keeps a short list of paths in memory and mirrors it to numbered settings entries. Load replaces
 * the memory copy; Add and Remove change it and write it all back, so Load has to come first or
 * the stored entries are overwritten.
 */
#include "ftp/app/program/RecentFiles.h"

#include "framework/settings/SettingsKey.h"

#include <algorithm>

namespace {

CSettingsKey ListKey() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey("\\Recent File List");
  return key;
}

std::string Entry(int index) { return "File" + std::to_string(index + 1); }

}  // namespace

void CRecentFileList::Load() {
  files_.clear();
  CSettingsKey key = ListKey();
  for (int i = 0; i < size_; ++i) {
    std::string path = key.GetString(Entry(i));
    // Gaps and duplicates are skipped, so a path from File3 may move up to second place.
    if (!path.empty() && std::find(files_.begin(), files_.end(), path) == files_.end()) {
      files_.push_back(path);
    }
  }
}

void CRecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  files_.insert(files_.begin(), path);
  if (int(files_.size()) > size_) files_.resize(size_t(size_));
  Store();
}

void CRecentFileList::Remove(const std::string& path) {
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  Store();
}

void CRecentFileList::Store() const {
  CSettingsKey key = ListKey();
  for (int i = 0; i < size_; ++i) {
    if (i < int(files_.size())) {
      key.SetString(Entry(i), files_[size_t(i)]);
    } else {
      // Entries past the end are deleted: with size 4 and two files, File3 and File4 go.
      key.DeleteValue(Entry(i));
    }
  }
}
