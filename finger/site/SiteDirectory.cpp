/*
 * Looks up directory sites by number in the program's texts and turns an address into a site. The
 * position of a name in DirectorySiteNames is the index DirectoryAddress takes.
 */
#include "finger/site/SiteDirectory.h"

#include "finger/texts/FingerTexts.h"
#include "framework/text/ResText.h"

namespace finger {
namespace {

// Topic 3 has its names from 10001 + 15000 = 25001 and its addresses from 26001; with at most 999
// names a list ends before its addresses begin.
constexpr int kTopicStride = 5000;
constexpr int kFirstName = 10001;
constexpr int kFirstAddress = 11001;
// No topic holds more; the lists end with "." long before.
constexpr int kMaxSites = 999;

}  // namespace

std::vector<std::string> DirectorySiteNames(int topic) {
  std::vector<std::string> names;
  if (topic < 0 || topic >= kDirectoryTopics) return names;
  for (int i = 0; i < kMaxSites; ++i) {
    std::string name = LoadResText(FingerTexts(), kFirstName + kTopicStride * topic + i);
    if (name == "." || name.empty()) break;
    names.push_back(std::move(name));
  }
  return names;
}

std::string DirectoryAddress(int topic, int index) {
  if (topic < 0 || topic >= kDirectoryTopics || index < 0 || index >= kMaxSites) return {};
  return LoadResText(FingerTexts(), kFirstAddress + kTopicStride * topic + index);
}

FingerSite SiteOfDirectoryAddress(const std::string& address) {
  FingerSite site;
  // In "@sdf.org" the at sign is at 0, which leaves the user empty.
  const size_t at = address.find('@');
  if (at == std::string::npos) {
    site.host = address;
  } else {
    site.user = address.substr(0, at);
    site.host = address.substr(at + 1);
  }
  return site;
}

}  // namespace finger
