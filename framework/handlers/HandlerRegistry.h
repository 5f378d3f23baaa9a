#pragma once
// The machine-wide registry of address handlers. Every program publishes its pattern set
// under the suite key's Schemes (one subkey per handler command, with its filters and its
// own class definitions), its class identifier under CLSID and its URL schemes under
// URLTypes; any program can then ask which handlers take a piece of text.

#include "framework/patterns/PatternSet.h"

#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Replaces this program's entries (`typeId` followed by the command number) in one
// transaction, so no other program ever sees them half written; false when the store
// refused, in which case the earlier entries stay as they were.
bool RegisterPatterns(const CPatternSet& set, std::string_view typeId,
                      std::string_view classId, bool inPlace);

struct HandlerMatch {
  std::string identifier;  // the program's class identifier, or a program path
  std::string command;     // the label of the handler command
  int priority = 0;        // lower is more specific
};

struct HandlerLookup {
  // Ordered by priority, highest first, so the most specific handler is last.
  std::vector<HandlerMatch> handlers;
  // The marked part of the text when every handler that captured something agrees on it.
  std::string capture;
  // True when the last handler is the one best handler: it alone matched, or its
  // priority is strictly lower than that of the one before it.
  bool hasBest = false;
};

// Matches the text, up to its first carriage return, against every published filter.
HandlerLookup FindHandlers(std::string_view text);

}  // namespace framework
