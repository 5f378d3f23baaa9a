#pragma once
// Where the user dials from: the codes of the place, the prefix that gets an outside line
// (the dialing prefix shown in front of typed numbers) and the long-distance and
// international prefixes. Kept in the fax program's settings.

#include <optional>
#include <string>

class QWidget;

namespace faxtide {

class CDialingLocation {
 public:
  std::string name;
  std::string countryCode;
  std::string areaCode;
  std::string outsidePrefix;        // e.g. "9," for an outside line; empty when none
  std::string longDistancePrefix = "1";
  std::string internationalPrefix = "011";

  // The current location; nullopt until the user set one up.
  static std::optional<CDialingLocation> Current();
  bool Save() const;
};

// The dialing set-up dialog over `parent`; `flags` is kept for callers that pass the
// classic value 1, `splitNumbers` says the caller types numbers in three fields (then the
// outside-line prefix is not offered, since nothing shows it). Returns 1 when the user
// saved a location, 0 otherwise.
int ShowDialingSetup(QWidget* parent, int flags, bool splitNumbers);

}  // namespace faxtide
