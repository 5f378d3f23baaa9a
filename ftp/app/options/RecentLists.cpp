/*
 * Keeps most-recent-first lists in numbered values of one settings section: whole sites under New1
 * to New5, and short texts under a list name plus a number. Adding an entry finds the slot it may
 * free, shifts the entries before it down by one and writes the new one at position 1. Readers
 * walk up from position 1 and stop at the first gap, so the numbering has to stay contiguous. Site
 * entries are encoded and decoded by the site section functions.
 */
#include "ftp/app/options/RecentLists.h"

#include "framework/archive/ArchiveCodec.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/options/SiteSection.h"

namespace {

CSettingsKey RecentListsKey() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey(kRecentListsSection);
  return key;
}

std::string SiteValueName(int position) { return "New" + std::to_string(position); }

std::string TextValueName(std::string_view list, int position) { return std::string(list) + std::to_string(position); }

// Only the host name of a stored site, without revealing its password.
std::optional<std::string> StoredHost(CSettingsKey& key, int position) {
  std::string bytes;
  if (!key.GetBinary(SiteValueName(position), bytes)) return std::nullopt;
  CArchiveReader in(bytes);
  std::string host;
  // The site section starts with the host name, so one read is enough. An unreadable entry gives
  // an empty name, not nullopt, so it still counts as an occupied position.
  if (!in.Text(host)) return std::string();
  return host;
}

}  // namespace

std::optional<SiteSettings> ReadRecentSite(int position, const SiteSettings& base,
                                           platform::CPasswordProtector& protector, std::vector<std::string>& notices) {
  CSettingsKey key = RecentListsKey();
  std::string bytes;
  if (position < 1 || position > kRecentSiteCount || !key.GetBinary(SiteValueName(position), bytes)) return std::nullopt;
  CArchiveReader in(bytes);
  // Starting from the base keeps whatever the section doesn't hold, such as the options.
  SiteSettings site = base;
  if (!ReadSiteSection(in, site, protector, notices)) return std::nullopt;
  return site;
}

std::vector<std::string> RecentSiteHosts() {
  CSettingsKey key = RecentListsKey();
  std::vector<std::string> hosts;
  for (int position = 1; position <= kRecentSiteCount; ++position) {
    std::optional<std::string> host = StoredHost(key, position);
    if (!host) break;
    hosts.push_back(std::move(*host));
  }
  return hosts;
}

void AddRecentSite(const SiteSettings& site, platform::CPasswordProtector& protector,
                   std::vector<std::string>& notices) {
  if (site.hostName.empty()) return;
  CSettingsKey key = RecentListsKey();
  // k ends as the number of entries to shift. With hosts a, b, c, d, e, adding c gives k = 2 and
  // the list c, a, b, d, e; adding x gives k = 4 and e is overwritten. The fifth is never
  // compared, because it is overwritten either way.
  int k = 0;
  while (k < kRecentSiteCount - 1) {
    const std::optional<std::string> host = StoredHost(key, k + 1);
    if (!host || *host == site.hostName) break;
    ++k;
  }
  // The stored bytes move as they are: their sealed passwords stay sealed.
  for (int j = k; j >= 1; --j) {
    std::string bytes;
    if (key.GetBinary(SiteValueName(j), bytes)) key.SetBinary(SiteValueName(j + 1), bytes);
  }
  std::string bytes;
  CArchiveWriter out(bytes);
  WriteSiteSection(out, site, protector, notices);
  key.SetBinary(SiteValueName(1), bytes);
}

std::vector<std::string> ReadRecentTexts(std::string_view list, int count) {
  CSettingsKey key = RecentListsKey();
  std::vector<std::string> texts;
  for (int position = 1; position <= count && position <= kRecentTextCount; ++position) {
    std::string text = key.GetString(TextValueName(list, position));
    if (text.empty()) break;
    texts.push_back(std::move(text));
  }
  return texts;
}

void AddRecentText(std::string_view list, const std::string& text) {
  CSettingsKey key = RecentListsKey();
  int k = 0;
  while (k < kRecentTextCount - 1) {
    const std::string entry = key.GetString(TextValueName(list, k + 1));
    // A gap or the same text ends the search, so that slot absorbs the shift and no duplicate
    // remains.
    if (entry.empty() || entry == text) break;
    ++k;
  }
  for (int j = k; j >= 1; --j) {
    const std::string entry = key.GetString(TextValueName(list, j));
    if (!entry.empty()) key.SetString(TextValueName(list, j + 1), entry);
  }
  key.SetString(TextValueName(list, 1), text);
}
