#pragma once
// The address pattern language: literals, `\x` escapes, class runs, optional groups `[...]`
// and repeated groups `{...}`. Matching never backtracks: a class run is greedy, an optional
// group is tried once and kept when it matched, a repeated group repeats until a repetition
// fails (or stops consuming text, so that a group able to match nothing cannot loop forever).
// Callers upper-case the text, the pattern and the class characters first.

#include "framework/patterns/CharacterClass.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// The marked sub-pattern: positions of its first and last character in the pattern text.
// A nested group that lies inside the mark is tracked by the level holding the mark, so a
// nested level may receive the end alone.
struct PatternMark {
  std::optional<std::size_t> start;
  std::optional<std::size_t> end;
};

// Where the text stood when the marked sub-pattern began and after its last element.
struct CaptureRange {
  std::optional<std::size_t> start;
  std::optional<std::size_t> end;
};

// Matches one level of `pattern` from `patternPos` up to `terminator` ('\0' for the end of
// the pattern). On success `textPos` is past what matched; on failure it is back where it
// was. `patternPos` is left on the terminator (or the end of an unbalanced pattern). A match
// does not imply that the whole text was used.
bool MatchPattern(std::string_view text, std::size_t& textPos, std::string_view pattern,
                  std::size_t& patternPos, char terminator, const ClassTable& classes,
                  const PatternMark& mark, CaptureRange& capture);

// One published filter: its priority, the pattern and where its marked sub-pattern is.
struct PatternFilter {
  int priority = 0;
  std::string pattern;
  std::optional<std::size_t> markPosition;
  std::size_t markLength = 0;
};

// Reads a filter in its published form: an optional "P<position>,<length>:" mark prefix,
// the priority, a comma and the pattern. Returns nothing for text without that shape.
std::optional<PatternFilter> ParseFilter(std::string_view published);

struct WholeTextMatch {
  bool matched = false;
  std::string capture;  // the marked part, in the case of the given text; empty without mark
};

// Accepts the filter only when it matches the whole text; case does not matter.
WholeTextMatch MatchWholeText(std::string_view text, const PatternFilter& filter,
                              const ClassTable& classes);

}  // namespace framework
