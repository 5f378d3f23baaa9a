/*
 * Collects one program's commands, patterns, classes and schemes as published text, each list in
 * the order of the calls. A command must be added before its patterns, because an entry is tied to
 * its command by index.
 */
#include "framework/patterns/PatternSet.h"

namespace framework {

void CPatternSet::DefineClass(char classChar, int minimum, int maximum,
                              const std::vector<std::string>& sets) {
  classes_.push_back(BuildClassDefinition(classChar, minimum, maximum, sets));
}

void CPatternSet::AddCommand(std::string label) { commands_.push_back(std::move(label)); }

bool CPatternSet::AddPattern(int priority, std::string_view pattern, std::string_view mark) {
  if (commands_.empty()) return false;
  std::string entry = std::to_string(commands_.size() - 1) + ',';
  if (!mark.empty()) {
    const std::size_t at = pattern.find(mark);
    if (at == std::string_view::npos) return false;
    entry += 'P' + std::to_string(at) + ',' + std::to_string(mark.size()) + ':';
  }
  entry += std::to_string(priority) + ',';
  entry += pattern;
  patterns_.push_back(std::move(entry));
  return true;
}

void CPatternSet::AddScheme(std::string scheme) { schemes_.push_back(std::move(scheme)); }

}  // namespace framework
