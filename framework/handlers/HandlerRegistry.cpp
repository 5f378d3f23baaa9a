#include "framework/handlers/HandlerRegistry.h"

#include "framework/patterns/PatternMatcher.h"
#include "framework/settings/SettingsKey.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace framework {
namespace {

using Root = CSettingsKey::Root;

std::string FilterName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d", n);
  return name;
}

// The command a pattern entry belongs to is the number before its first comma.
std::optional<int> CommandOf(const std::string& entry) {
  const std::size_t comma = entry.find(',');
  if (comma == 0 || comma == std::string::npos) return std::nullopt;
  int number = 0;
  for (std::size_t i = 0; i < comma; ++i) {
    if (entry[i] < '0' || entry[i] > '9') return std::nullopt;
    number = number * 10 + (entry[i] - '0');
    if (number > 1000000) return std::nullopt;
  }
  return number;
}

std::string AfterFirstComma(const std::string& text) {
  const std::size_t comma = text.find(',');
  return comma == std::string::npos ? std::string() : text.substr(comma + 1);
}

bool PublishCommand(const CPatternSet& set, int index, const std::string& name,
                    std::string_view classId) {
  CSettingsKey schemes(Root::Machine, CSettingsKey::kSchemes);
  bool ok = schemes.CreateKey(name);
  ok = schemes.SetString("ClsID", classId) && ok;
  ok = schemes.SetString("Command", set.Commands()[static_cast<std::size_t>(index)]) && ok;
  // What an earlier start published goes first; a key that was never there is no failure.
  if (schemes.KeyExists("Filters")) ok = schemes.DeleteKey("Filters") && ok;
  if (schemes.KeyExists("Wildcards")) ok = schemes.DeleteKey("Wildcards") && ok;

  schemes.ChangeKey(name);
  ok = schemes.CreateKey("Filters") && ok;
  int n = 0;
  for (const std::string& entry : set.Patterns()) {
    if (CommandOf(entry) != index) continue;
    ok = schemes.SetString(FilterName(n++), AfterFirstComma(entry)) && ok;
  }

  schemes.ChangeKey(name);
  ok = schemes.CreateKey("Wildcards") && ok;
  for (const std::string& stored : set.Classes()) {
    const std::size_t comma = stored.find(',');
    if (comma == std::string::npos) continue;
    ok = schemes.SetString(stored.substr(0, comma), stored.substr(comma + 1)) && ok;
  }
  return ok;
}

// One published handler command matched against the text: its best priority, or nothing.
struct EntryMatch {
  std::optional<int> priority;
  std::string capture;
};

EntryMatch MatchEntry(CSettingsKey& schemes, const std::string& subkey, std::string_view text) {
  EntryMatch result;
  // Looking must not leave empty keys behind, and an entry missing either part matches
  // nothing.
  if (!schemes.KeyExists("Wildcards") || !schemes.KeyExists("Filters")) return result;

  schemes.ChangeKey("Wildcards");
  ClassTable classes;
  std::string name;
  for (int i = 0; schemes.EnumValue(i, name); ++i) {
    if (name.empty()) continue;
    classes.Add(UpperCased(name.substr(0, 1))[0], schemes.GetString(name));
  }

  schemes.ChangeKey("\\" + subkey + "\\Filters");
  for (int i = 0; schemes.EnumValue(i, name); ++i) {
    const auto filter = ParseFilter(schemes.GetString(name));
    if (!filter) continue;
    const WholeTextMatch match = MatchWholeText(text, *filter, classes);
    if (!match.matched) continue;
    result.priority = filter->priority;
    result.capture = match.capture;
    break;
  }
  return result;
}

}  // namespace

bool RegisterPatterns(const CPatternSet& set, std::string_view typeId,
                      std::string_view classId, bool inPlace) {
  CSettingsTransaction transaction;
  bool ok = true;
  for (std::size_t i = 0; i < set.Commands().size(); ++i) {
    const std::string name = "\\" + std::string(typeId) + std::to_string(i);
    ok = PublishCommand(set, static_cast<int>(i), name, classId) && ok;
  }

  CSettingsKey classes(Root::Machine, CSettingsKey::kClsid);
  ok = classes.SetString(classId, typeId) && ok;

  CSettingsKey urlTypes(Root::Machine, CSettingsKey::kUrlTypes);
  const std::string type = (inPlace ? "1" : "0") + std::string(classId);
  for (const std::string& scheme : set.Schemes()) ok = urlTypes.SetString(scheme, type) && ok;

  return ok && transaction.Commit();
}

HandlerLookup FindHandlers(std::string_view text) {
  HandlerLookup lookup;
  const std::string_view line = text.substr(0, text.find('\r'));

  bool allAgree = true;
  std::string agreed;
  CSettingsKey schemes(Root::Machine, CSettingsKey::kSchemes);
  std::string subkey;
  for (int index = 0; schemes.EnumKey(index, subkey); ++index) {
    schemes.ChangeKey("\\" + subkey);
    const std::string identifier = schemes.GetString("ClsID");
    const std::string command = schemes.GetString("Command");
    const EntryMatch match = MatchEntry(schemes, subkey, line);
    schemes.ChangeKey("\\");
    if (!match.priority) continue;

    lookup.handlers.push_back({identifier, command, *match.priority});
    if (allAgree && !match.capture.empty()) {
      if (agreed.empty()) {
        agreed = match.capture;
      } else if (agreed != match.capture) {
        allAgree = false;
      }
    }
  }

  std::stable_sort(lookup.handlers.begin(), lookup.handlers.end(),
                   [](const HandlerMatch& a, const HandlerMatch& b) {
                     return a.priority > b.priority;
                   });
  if (allAgree) lookup.capture = agreed;
  const auto& found = lookup.handlers;
  lookup.hasBest = found.size() == 1 ||
                   (found.size() >= 2 && found.back().priority < found[found.size() - 2].priority);
  return lookup;
}

}  // namespace framework
