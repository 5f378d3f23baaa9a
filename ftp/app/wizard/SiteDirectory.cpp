/*
 * Reads the directory out of numbered texts by position alone: one block of numbers for the topic
 * names, then one block per topic holding its sites. Both readers stop at the end mark, at an
 * empty text or at the end of the block.
 */
#include "ftp/app/wizard/SiteDirectory.h"

#include "framework/text/ResText.h"

namespace ftp_wizard {
namespace {

constexpr int kFirstTopic = 52000;
constexpr int kBlockSize = 100;
constexpr std::string_view kEnd = ".";

}  // namespace

std::vector<std::string> DirectoryTopics(ResTextTable texts) {
  std::vector<std::string> topics;
  // A missing text ends the list as the "." does, so that a damaged table cannot run on.
  for (int number = kFirstTopic; number < kFirstTopic + kBlockSize; ++number) {
    std::string topic = LoadResText(texts, number);
    if (topic.empty() || topic == kEnd) break;
    topics.push_back(std::move(topic));
  }
  return topics;
}

std::vector<DirectorySite> DirectorySites(ResTextTable texts, int topic) {
  std::vector<DirectorySite> sites;
  if (topic < 1) return sites;
  const int block = kFirstTopic + kBlockSize * topic;
  // Testing number + 1 keeps a pair inside its block: for topic 1 the last pair is 52198 and
  // 52199, and 52200 already belongs to topic 2.
  for (int number = block; number + 1 < block + kBlockSize; number += 2) {
    std::string name = LoadResText(texts, number);
    if (name.empty() || name == kEnd) break;
    sites.push_back({std::move(name), LoadResText(texts, number + 1)});
  }
  return sites;
}

}  // namespace ftp_wizard
