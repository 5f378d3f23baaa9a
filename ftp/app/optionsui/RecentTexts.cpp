/*
 * Keeps most-recent-first lists as numbered text values under one settings section. Reading stops
 * at the first empty entry, so adding a text shifts the entries without opening a gap.
 */
#include "ftp/app/optionsui/RecentTexts.h"

#include "framework/settings/SettingsKey.h"

namespace ftp_options {
namespace {

CSettingsKey RecentListsKey() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey("Recent Lists");
  return key;
}

std::string EntryName(std::string_view list, int n) { return std::string(list) + std::to_string(n); }

}  // namespace

std::vector<std::string> ReadRecentTexts(std::string_view list, int count) {
  CSettingsKey key = RecentListsKey();
  std::vector<std::string> texts;
  for (int n = 1; n <= count; ++n) {
    const std::string& text = key.GetString(EntryName(list, n));
    if (text.empty()) break;
    texts.push_back(text);
  }
  return texts;
}

void AddRecentText(std::string_view list, const std::string& text) {
  CSettingsKey key = RecentListsKey();
  int k = 0;
  // k ends as the number of entries to move down. With A, B, C stored, adding B stops at k = 1: A
  // moves to place 2 and B is written first, giving B, A, C. In a full list without the text k
  // reaches 9, and the old tenth entry is overwritten.
  while (k < kRecentTextLimit - 1) {
    const std::string entry = key.GetString(EntryName(list, k + 1));
    if (entry.empty() || entry == text) break;
    ++k;
  }
  CSettingsTransaction transaction;
  // Runs from the bottom up so that an entry is copied before the one above overwrites it.
  for (int j = k; j >= 1; --j) {
    const std::string entry = key.GetString(EntryName(list, j));
    if (!entry.empty()) key.SetString(EntryName(list, j + 1), entry);
  }
  key.SetString(EntryName(list, 1), text);
  transaction.Commit();
}

}  // namespace ftp_options
