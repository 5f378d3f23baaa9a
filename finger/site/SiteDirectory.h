#pragma once
// The wizard's small directory of public finger services, by topic, from the program's
// texts: names from 10001 + 5000 x topic, addresses from 11001 + 5000 x topic, each list
// ended by the text ".".

#include "finger/query/FingerAddress.h"

#include <string>
#include <vector>

namespace finger {

constexpr int kDirectoryTopics = 5;

std::vector<std::string> DirectorySiteNames(int topic);
// The address ("user@host") of the topic's site at `index`; empty when there is none.
std::string DirectoryAddress(int topic, int index);
// Host after the first at sign and user before it, port 79; no at sign: all of it is the
// host.
FingerSite SiteOfDirectoryAddress(const std::string& address);

}  // namespace finger
