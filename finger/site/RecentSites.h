#pragma once
// The hosts the New Finger dialog offers, most recent first, kept in the program's
// "Recent Sites" settings as "Site 0", "Site 1", ... The list always has its full length;
// empty entries are allowed and not offered.

#include <string>
#include <vector>

namespace finger {

class CRecentSites {
 public:
  // Reads "Site List Size" (at least 1) and that many entries.
  static CRecentSites Load();
  explicit CRecentSites(std::vector<std::string> entries) : entries_(std::move(entries)) {}

  const std::vector<std::string>& Entries() const { return entries_; }
  // The non-empty entries, in order.
  std::vector<std::string> Offered() const;

  // Puts the name first; an earlier entry of the same name in any letter case goes,
  // otherwise the last entry does, so the length stays.
  void Insert(const std::string& name);

  // Writes every entry back in the layout Load reads.
  bool Save() const;

 private:
  std::vector<std::string> entries_;
};

}  // namespace finger
