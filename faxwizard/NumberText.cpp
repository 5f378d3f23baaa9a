/*
 * Plain string work: neither function checks that the text holds digits.
 */
#include "faxwizard/NumberText.h"

namespace pagewing {

std::string ComposeSplitNumber(const std::string& country, const std::string& area,
                               const std::string& local) {
  std::string out;
  if (!country.empty() || !area.empty()) out += "+";
  if (!country.empty()) out += country + " ";
  if (!area.empty()) out += "(" + area + ") ";
  return out + local;
}

std::string StripPrefix(const std::string& number, const std::string& prefix) {
  // Searching backwards from position 0 can match only at the start, so the same characters
  // further on stay.
  if (prefix.empty() || number.rfind(prefix, 0) != 0) return number;
  return number.substr(prefix.size());
}

}  // namespace pagewing
