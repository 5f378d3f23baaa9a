#pragma once
// How the recipient page writes numbers: the three-field form for display, and the
// typed number without the dialing prefix in front of it.

#include <string>

namespace pagewing {

// "1", "555", "123-4567" -> "+1 (555) 123-4567"; a local number alone stays as it is.
std::string ComposeSplitNumber(const std::string& country, const std::string& area,
                               const std::string& local);
// The number without `prefix` when it starts with it; otherwise unchanged.
std::string StripPrefix(const std::string& number, const std::string& prefix);

}  // namespace pagewing
