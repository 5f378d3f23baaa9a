/*
 * Parses a published filter and matches it against a whole text. ParseFilter separates mark,
 * priority and pattern; MatchWholeText upper-cases its inputs, checks the nesting depth and runs
 * MatchPattern, which calls itself for each group. Text position, pattern position and capture are
 * passed by reference through the levels, so an outer level continues where the inner one stopped.
 * Upper-casing keeps every position, which lets the capture be cut from the original text.
 */
#include "framework/patterns/PatternMatcher.h"

#include <algorithm>
#include <cstdlib>

namespace framework {
namespace {

bool LiteralMatches(std::string_view text, std::size_t& textPos, char literal) {
  if (textPos >= text.size() || text[textPos] != literal) return false;
  ++textPos;
  return true;
}

// Reads a non-negative decimal number at `pos`; nothing when there are no digits.
std::optional<long> ReadNumber(std::string_view text, std::size_t& pos) {
  std::size_t i = pos;
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < 1000000000L) value = value * 10 + (text[i] - '0');
  }
  if (i == pos) return std::nullopt;
  pos = i;
  return value;
}

// Groups nest by recursion, so a pattern published by someone else could otherwise nest
// deep enough to exhaust the stack; no real pattern comes near this.
constexpr std::size_t kMaxGroupNesting = 64;

// Follows the pattern the way MatchPattern descends into it: a level ends only at its own
// closing character, any other closing character is a literal there.
std::size_t GroupNesting(std::string_view pattern) {
  std::string open;  // the closing character each open level waits for
  std::size_t deepest = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Tested first because MatchPattern's loop also checks its terminator before anything else. In
    // "[{]" the last character is a literal, since the inner level waits for "}".
    if (!open.empty() && c == open.back()) {
      open.pop_back();
    } else if (c == '\\') {
      ++i;
    } else if (c == '[' || c == '{') {
      open += c == '[' ? ']' : '}';
      deepest = std::max(deepest, open.size());
    }
  }
  return deepest;
}

}  // namespace

bool MatchPattern(std::string_view text, std::size_t& textPos, std::string_view pattern,
                  std::size_t& patternPos, char terminator, const ClassTable& classes,
                  const PatternMark& mark, CaptureRange& capture) {
  const std::size_t entryPos = textPos;
  bool ok = true;
  // A mismatch only clears ok and the walk goes on, because the calling level needs patternPos on
  // the closing character to continue behind the group.
  while (patternPos < pattern.size() && pattern[patternPos] != terminator) {
    const bool insideMark = mark.start && mark.end && *mark.start <= patternPos &&
                            patternPos <= *mark.end;
    if (mark.start && patternPos == *mark.start) capture.start = textPos;

    const char c = pattern[patternPos];
    if (c == '[' || c == '{') {
      const std::size_t groupStart = patternPos;
      const char closing = c == '[' ? ']' : '}';
      // Without a start the inner level records nothing, so this level alone sets the capture's
      // end, after the whole group.
      const PatternMark inner{insideMark ? std::nullopt : mark.start, mark.end};
      for (;;) {
        patternPos = groupStart + 1;
        const std::size_t before = textPos;
        const bool matched =
            MatchPattern(text, textPos, pattern, patternPos, closing, classes, inner, capture);
        // A failed group does not clear ok: the inner call has put textPos back, so the group
        // counts as absent. "{AB}" on "ABABC" matches twice, fails at "C" and leaves textPos at 4.
        if (!matched || c == '[' || textPos == before) break;
      }
    } else if (c == '\\') {
      if (patternPos + 1 < pattern.size()) {
        ++patternPos;
        if (!LiteralMatches(text, textPos, pattern[patternPos])) ok = false;
      } else {
        ok = false;
      }
    } else if (const std::size_t cls = classes.characters.find(c); cls != std::string::npos) {
      if (!MatchClass(text, textPos, classes.definitions[cls])) ok = false;
    } else if (!LiteralMatches(text, textPos, c)) {
      ok = false;
    }

    // Passes the element's last character or a group's closing one; an unclosed group has already
    // reached the end of the pattern.
    if (patternPos < pattern.size()) ++patternPos;
    if (insideMark) capture.end = textPos;
  }
  if (!ok) textPos = entryPos;
  return ok;
}

std::optional<PatternFilter> ParseFilter(std::string_view published) {
  PatternFilter filter;
  if (!published.empty() && published[0] == 'P') {
    std::size_t pos = 1;
    const auto position = ReadNumber(published, pos);
    const bool comma = pos < published.size() && published[pos] == ',';
    if (comma) ++pos;
    const auto length = comma ? ReadNumber(published, pos) : std::nullopt;
    // "P4,3:10,ABC" gives mark position 4, length 3, priority 10 and pattern "ABC". Malformed mark
    // numbers drop only the mark, as long as a colon follows.
    if (position && length && pos < published.size() && published[pos] == ':') {
      filter.markPosition = static_cast<std::size_t>(*position);
      filter.markLength = static_cast<std::size_t>(*length);
    }
    const std::size_t colon = published.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    published.remove_prefix(colon + 1);
  }
  // Only the first comma separates, so the pattern itself may contain commas.
  const std::size_t comma = published.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  filter.priority = std::atoi(std::string(published.substr(0, comma)).c_str());
  filter.pattern = std::string(published.substr(comma + 1));
  return filter;
}

WholeTextMatch MatchWholeText(std::string_view text, const PatternFilter& filter,
                              const ClassTable& classes) {
  const std::string upperText = UpperCased(text);
  const std::string upperPattern = UpperCased(filter.pattern);
  // The definitions stay as they are, since MatchClass upper-cases them itself.
  ClassTable upperClasses{UpperCased(classes.characters), classes.definitions};

  PatternMark mark;
  // A mark that does not lie within the pattern is ignored rather than trusted.
  if (filter.markPosition && filter.markLength > 0 &&
      *filter.markPosition + filter.markLength <= upperPattern.size()) {
    mark.start = *filter.markPosition;
    // The end is inclusive: position 4 and length 3 mark characters 4 to 6.
    mark.end = *filter.markPosition + filter.markLength - 1;
  }

  std::size_t textPos = 0;
  std::size_t patternPos = 0;
  CaptureRange capture;
  WholeTextMatch result;
  if (GroupNesting(upperPattern) > kMaxGroupNesting) return result;
  // The length is compared after the match has moved textPos; pattern "FTP" on text "FTPX" stops
  // at 3 of 4 and is refused.
  result.matched = MatchPattern(upperText, textPos, upperPattern, patternPos, '\0',
                                upperClasses, mark, capture) &&
                   textPos == upperText.size();
  if (result.matched && capture.start && capture.end && *capture.end > *capture.start) {
    result.capture = std::string(text.substr(*capture.start, *capture.end - *capture.start));
  }
  return result;
}

}  // namespace framework
