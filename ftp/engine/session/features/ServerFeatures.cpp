/*
 * Collects FEAT reply lines into a map from upper-case feature name to parameter text. Lines add
 * to what is already there, so Clear must run before a new reply is read. Lookups do not fold
 * case: names must be passed in upper case.
 */
#include "ftp/engine/session/features/ServerFeatures.h"

#include "framework/text/AsciiCase.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()))) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

}  // namespace

// Empty also for a feature without a parameter; Has tells the two apart.
std::string ServerFeatures::Parameter(std::string_view name) const {
  const auto found = entries.find(std::string(name));
  return found == entries.end() ? std::string() : found->second;
}

void ServerFeatures::Clear() { entries.clear(); }

void AddFeatureLine(ServerFeatures& features, std::string_view line) {
  // Feature lines begin with a blank; the reply's own lines begin with the code.
  if (line.empty() || !IsBlank(line.front())) return;
  const std::string_view feature = Trim(line);
  if (feature.empty()) return;
  size_t nameEnd = 0;
  while (nameEnd < feature.size() && !IsBlank(feature[nameEnd])) ++nameEnd;
  // " mlst size*;" becomes MLST with "size*;"; a repeated name overwrites the earlier parameter.
  features.entries[Upper(feature.substr(0, nameEnd))] = std::string(Trim(feature.substr(nameEnd)));
}
