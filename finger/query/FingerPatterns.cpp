/*
 * Declares which addresses count as finger addresses and tests a text against them.
 * DeclareFingerPatterns fills any pattern set it is given; IsFingerAddress fills one of its own
 * the same way, so both work from the same forms.
 */
#include "finger/query/FingerPatterns.h"

#include "finger/texts/FingerTexts.h"
#include "framework/patterns/PatternMatcher.h"

namespace finger {

void DeclareFingerPatterns(framework::CPatternSet& set) {
  set.DefineClass('*', 1, -1, {"a-z", "0-9", "-"});        // host label
  set.DefineClass('#', 0, -1, {"0-9"});                    // port
  set.DefineClass('%', 1, -1, {"a-z", "0-9", " -?", "[-`", "{-~"});  // login: no '@'

  // The host part is marked, so that a lookup captures the host for ping.
  constexpr std::string_view kHost = "*.*{.*}";
  set.AddCommand(std::string(texts::kFingerSiteCommand));
  set.AddPattern(0, "[<][URL:]finger://[@]*.*{.*}[:#][/][>]", kHost);
  set.AddPattern(2, "[<][@]*.*{.*}[:#][/][>]", kHost);

  set.AddCommand(std::string(texts::kFingerUserCommand));
  set.AddPattern(0, "[<][URL:]finger://%@*.*{.*}[:#][>]", kHost);
  set.AddPattern(0, "[<][URL:]finger://*.*{.*}[:#]/%[>]", kHost);
  set.AddPattern(2, "[<]%@*.*{.*}[:#][>]", kHost);
  set.AddPattern(2, "[<]*.*{.*}[:#]/%[>]", kHost);

  set.AddScheme("finger");
}

bool IsFingerAddress(std::string_view text) {
  // Built on the first call and kept for later ones, as the patterns don't change.
  static const framework::CPatternSet set = [] {
    framework::CPatternSet declared;
    DeclareFingerPatterns(declared);
    return declared;
  }();
  const framework::ClassTable classes = set.ClassesForMatching();
  for (const std::string& published : set.Patterns()) {
    // The published form starts with the command's label.
    const auto filter = framework::ParseFilter(std::string_view(published).substr(published.find(',') + 1));
    // A form that can't be parsed is skipped; one match of the whole text is enough.
    if (filter && framework::MatchWholeText(text, *filter, classes).matched) return true;
  }
  return false;
}

}  // namespace finger
