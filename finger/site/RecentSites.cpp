/*
 * Keeps a list of host names in memory between Load and Save. Load fixes the length from the
 * settings, Insert swaps one entry for another, and Save writes the whole list back; an Insert
 * without a later Save does not reach the settings.
 */
#include "finger/site/RecentSites.h"

#include "framework/settings/SettingsKey.h"
#include "framework/text/AsciiCase.h"

#include <algorithm>

namespace finger {
namespace {

constexpr std::uint32_t kLargestList = 100;

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string EntryName(size_t i) { return "Site " + std::to_string(i); }

}  // namespace

CRecentSites CRecentSites::Load() {
  CSettingsKey settings(CSettingsKey::Root::CurrentUser);
  settings.ChangeKey("Settings");
  // A stored size of 0 gives one entry and 500 gives 100, so a list from Load is never empty.
  const std::uint32_t size = std::clamp<std::uint32_t>(settings.GetDword("Site List Size"), 1,
                                                       kLargestList);
  CSettingsKey recent(CSettingsKey::Root::CurrentUser);
  recent.ChangeKey("Recent Sites");
  std::vector<std::string> entries;
  for (std::uint32_t i = 0; i < size; ++i) entries.push_back(recent.GetString(EntryName(i)));
  return CRecentSites(std::move(entries));
}

std::vector<std::string> CRecentSites::Offered() const {
  std::vector<std::string> offered;
  for (const auto& entry : entries_) {
    if (!entry.empty()) offered.push_back(entry);
  }
  return offered;
}

void CRecentSites::Insert(const std::string& name) {
  if (entries_.empty()) return;
  auto earlier = std::find_if(entries_.begin(), entries_.end(),
                              [&](const std::string& e) { return SameNoCase(e, name); });
  // With no match the last entry makes room: inserting d into a, b, c gives d, a, b, while
  // inserting B gives B, a, c.
  if (earlier == entries_.end()) earlier = entries_.end() - 1;
  entries_.erase(earlier);
  entries_.insert(entries_.begin(), name);
}

bool CRecentSites::Save() const {
  CSettingsTransaction transaction;
  CSettingsKey recent(CSettingsKey::Root::CurrentUser);
  recent.ChangeKey("Recent Sites");
  bool ok = true;
  // SetString stands before ok, so one failed write does not keep the later ones from being tried;
  // the commit needs all of them.
  for (size_t i = 0; i < entries_.size(); ++i) ok = recent.SetString(EntryName(i), entries_[i]) && ok;
  return ok && transaction.Commit();
}

}  // namespace finger
