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

std::string ServerFeatures::Parameter(std::string_view name) const {
  const auto found = entries.find(std::string(name));
  return found == entries.end() ? std::string() : found->second;
}

bool ServerFeatures::OffersAuth(std::string_view mechanism) const {
  const std::string parameter = Upper(Parameter("AUTH"));
  const std::string wanted = Upper(mechanism);
  size_t start = 0;
  while (start <= parameter.size()) {
    size_t end = parameter.find_first_of(" ;,", start);
    if (end == std::string::npos) end = parameter.size();
    if (parameter.compare(start, end - start, wanted) == 0 && end > start) return true;
    start = end + 1;
  }
  return false;
}

void ServerFeatures::Clear() {
  listed = false;
  entries.clear();
}

void AddFeatureLine(ServerFeatures& features, std::string_view line) {
  // Feature lines begin with a blank; the reply's own lines begin with the code.
  if (line.empty() || !IsBlank(line.front())) return;
  const std::string_view feature = Trim(line);
  if (feature.empty()) return;
  size_t nameEnd = 0;
  while (nameEnd < feature.size() && !IsBlank(feature[nameEnd])) ++nameEnd;
  features.entries[Upper(feature.substr(0, nameEnd))] = std::string(Trim(feature.substr(nameEnd)));
}
