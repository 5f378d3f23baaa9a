#pragma once
// The wizard's directory of public FTP sites, read from the wizard's texts. Plain C++.

#include "framework/resources/TextTable.h"

#include <string>
#include <vector>

namespace ftp_wizard {

struct DirectorySite {
  std::string name;
  std::string address;  // a bare host name or an ftp:// address of a folder
};

// The topics in order.
std::vector<std::string> DirectoryTopics(ResTextTable texts);
// The sites of topic `topic` (counted from 1), in order.
std::vector<DirectorySite> DirectorySites(ResTextTable texts, int topic);

}  // namespace ftp_wizard
