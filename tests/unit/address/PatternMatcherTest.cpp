#include "framework/patterns/PatternMatcher.h"
#include "framework/patterns/PatternSet.h"
#include "ftp/app/address/FtpPatterns.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using framework::ClassTable;
using framework::CPatternSet;
using framework::PatternFilter;

constexpr const char* kFtpSite = "[<][URL:]ftp://[%[:%]@]*.*{.*}[:$][/&{/&}[;type=d]][>]";
constexpr const char* kFtpFile = "[<][URL:]ftp://[%[:%]@]*.*{.*}[:$]/&{/&}[;type=!][>]";
constexpr const char* kFtpBare = "ftp.*{.*}[:$][/&{/&}[;type=d]]";
constexpr const char* kAnyHost = "*.*{.*}[:$][/&{/&}[;type=d]]";
constexpr const char* kFingerSite = "[<][URL:]finger://[@]*.*{.*}[:#][/][>]";

ClassTable FtpClasses() {
  CPatternSet set;
  ftp::DeclareFtpPatterns(set);
  return set.ClassesForMatching();
}

ClassTable FingerClasses() {
  CPatternSet set;
  set.DefineClass('*', 1, -1, {"a-z", "0-9", "-"});
  set.DefineClass('#', 0, -1, {"0-9"});
  set.DefineClass('%', 1, -1, {"a-z", "[-`", "{-~", " -?"});
  return set.ClassesForMatching();
}

enum class Classes { Ftp, Finger, None };

struct MatchCase {
  const char* name;
  Classes classes;
  std::string pattern;
  std::string mark;
  std::string text;
  bool matches;
  std::string capture;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

const std::vector<MatchCase> kMatchCases = {
    // The language's own worked examples.
    {"site_folder_with_trailing_slash", Classes::Ftp, kFtpSite, "", "ftp://alpha.beta/pub/",
     true, ""},
    {"site_pattern_leaves_type_i_unused", Classes::Ftp, kFtpSite, "",
     "ftp://alpha.beta/pub/file.txt;type=i", false, ""},
    {"file_pattern_takes_type_i", Classes::Ftp, kFtpFile, "",
     "ftp://alpha.beta/pub/file.txt;type=i", true, ""},
    {"bare_ftp_host", Classes::Ftp, kFtpBare, "", "ftp.alpha.beta", true, ""},
    {"host_with_port", Classes::Ftp, kAnyHost, "", "alpha.beta:2121", true, ""},
    {"single_label_is_no_host", Classes::Ftp, kAnyHost, "", "alpha", false, ""},
    {"user_password_and_at_sign", Classes::Ftp, kFtpSite, "", "ftp://joe:secret@alpha.beta/pub",
     true, ""},
    {"finger_capture_keeps_case", Classes::Finger, kFingerSite, "*.*{.*}",
     "FINGER://Alpha.Beta/", true, "Alpha.Beta"},
    // Edges of classes and groups.
    {"lone_colon_is_an_empty_port", Classes::Ftp, kAnyHost, "", "alpha.beta:", true, ""},
    {"lone_slash_is_an_empty_segment", Classes::Ftp, kAnyHost, "", "alpha.beta/", true, ""},
    {"second_type_letter_is_left_over", Classes::Ftp, kFtpFile, "",
     "ftp://alpha.beta/f.txt;type=ii", false, ""},
    {"type_letter_outside_class", Classes::Ftp, kFtpFile, "", "ftp://alpha.beta/f.txt;type=x",
     false, ""},
    {"failed_group_gives_characters_back", Classes::None, "[ab]a", "", "a", true, ""},
    {"optional_group_kept_when_it_matched", Classes::None, "[ab]a", "", "aba", true, ""},
    {"case_does_not_matter", Classes::Ftp, kFtpSite, "", "FTP://Alpha.BETA/Pub/", true, ""},
    {"angle_brackets_and_url_prefix", Classes::Ftp, kFtpSite, "", "<URL:ftp://alpha.beta/>",
     true, ""},
    {"port_and_type_d", Classes::Ftp, kFtpSite, "", "ftp://alpha.beta:21/pub;type=d", true, ""},
    {"escaped_class_character_is_literal", Classes::Ftp, "a\\*b", "", "a*b", true, ""},
    {"undefined_class_character_is_literal", Classes::None, "a*b", "", "a*b", true, ""},
    {"text_ending_inside_pattern", Classes::Ftp, kFtpSite, "", "ftp://alpha.", false, ""},
    {"class_run_is_greedy", Classes::Ftp, "*-x", "", "abc-x", false, ""},
    {"capture_of_repeated_labels", Classes::Finger, kFingerSite, "*.*{.*}",
     "<finger://@Gamma.Alpha.Beta:79/>", true, "Gamma.Alpha.Beta"},
    {"capture_only_on_whole_match", Classes::Finger, kFingerSite, "*.*{.*}",
     "finger://Alpha.Beta/x", false, ""},
    // A repetition that matches without using text ends instead of spinning.
    {"empty_repetition_ends", Classes::Ftp, "{&}", "", "pub", true, ""},
    {"empty_optional_in_repetition_ends", Classes::None, "{[x]}y", "", "xxy", true, ""},
    // Unbalanced groups: an open group runs to the end, a stray closing one is literal.
    {"unclosed_group_runs_to_end", Classes::None, "a[b", "", "ab", true, ""},
    {"stray_closing_character_is_literal", Classes::None, "a]", "", "a]", true, ""},
    {"trailing_backslash_never_matches", Classes::None, "a\\", "", "a", false, ""},
};

class PatternMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(PatternMatching, MatchesWholeTextAndCapturesMark) {
  const MatchCase& c = GetParam();
  const ClassTable classes = c.classes == Classes::Ftp      ? FtpClasses()
                             : c.classes == Classes::Finger ? FingerClasses()
                                                            : ClassTable{};
  PatternFilter filter;
  filter.pattern = c.pattern;
  if (!c.mark.empty()) {
    filter.markPosition = c.pattern.find(c.mark);
    filter.markLength = c.mark.size();
  }
  const auto result = framework::MatchWholeText(c.text, filter, classes);
  EXPECT_EQ(result.matched, c.matches);
  EXPECT_EQ(result.capture, c.capture);
}

INSTANTIATE_TEST_SUITE_P(Cases, PatternMatching, testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatternMatcher, FailedLevelPutsTextBackAndLeavesPatternOnTerminator) {
  const ClassTable classes = FtpClasses();
  const std::string text = "ALPHA.BETA/PUB";
  const std::string pattern = "%[:%]@]rest";
  std::size_t textPos = 0;
  std::size_t patternPos = 0;
  framework::CaptureRange capture;
  EXPECT_FALSE(framework::MatchPattern(text, textPos, pattern, patternPos, ']', classes, {},
                                       capture));
  EXPECT_EQ(textPos, 0u);
  EXPECT_EQ(pattern[patternPos], ']');
  EXPECT_EQ(patternPos, 6u);
}

TEST(PatternMatcher, TopLevelMatchNeedNotUseTheWholeText) {
  const ClassTable classes = FtpClasses();
  const std::string text = "ALPHA.BETA REST";
  const std::string pattern = "*.*";
  std::size_t textPos = 0;
  std::size_t patternPos = 0;
  framework::CaptureRange capture;
  EXPECT_TRUE(framework::MatchPattern(text, textPos, pattern, patternPos, '\0', classes, {},
                                      capture));
  EXPECT_EQ(textPos, 10u);
}

struct ClassRunCase {
  const char* name;
  std::string definition;
  std::string text;
  bool matches;
  std::size_t endsAt;
};

void PrintTo(const ClassRunCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ClassRunCase> kClassRuns = {
    {"greedy_run", "1,-1,az09--", "AB-9.X", true, 4},
    {"empty_run_meets_minimum_zero", "0,-1,09", "X", true, 0},
    {"short_run_fails_but_moves", "3,-1,09", "12X", false, 2},
    {"maximum_stops_the_run", "1,1,AI", "II", true, 1},
    {"lower_case_definition_is_upper_cased", "1,-1,az", "ABC", true, 3},
    {"bytes_above_ascii_fall_outside_ranges", "1,-1, ?", "\xC3\xA9", false, 0},
    {"printable_ranges_exclude_at_sign", "1,-1,AZ[`{~ ?", "JOE@X", true, 3},
};

class ClassRuns : public testing::TestWithParam<ClassRunCase> {};

TEST_P(ClassRuns, MatchOneRun) {
  const ClassRunCase& c = GetParam();
  std::size_t pos = 0;
  EXPECT_EQ(framework::MatchClass(c.text, pos, c.definition), c.matches);
  EXPECT_EQ(pos, c.endsAt);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClassRuns, testing::ValuesIn(kClassRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatternSet, StoresClassesPatternsCommandsAndSchemesInTheirTextForms) {
  CPatternSet set;
  ftp::DeclareFtpPatterns(set);
  EXPECT_EQ(set.Classes(), (std::vector<std::string>{
                               "*,1,-1,az09--",
                               "$,0,-1,09",
                               "%,1,-1,az09$$__--..++!!**''(()),,%%;;??&&==",
                               "&,0,-1,az09$$__--..++!!**''(()),,%%??::@@&&==",
                               "!,1,1,aaii",
                           }));
  EXPECT_EQ(set.Commands(), (std::vector<std::string>{"Browse FTP Site", "Download File"}));
  EXPECT_EQ(set.Patterns(), (std::vector<std::string>{
                                std::string("0,0,") + kFtpSite,
                                std::string("0,1,") + kFtpBare,
                                std::string("0,2,") + kAnyHost,
                                std::string("1,0,") + kFtpFile,
                            }));
  EXPECT_EQ(set.Schemes(), std::vector<std::string>{"ftp"});
}

TEST(PatternSet, RangesUseTheirFirstThreeCharacters) {
  CPatternSet set;
  set.DefineClass('%', 1, -1, {"a-z", "[-`", "{-~", " -?", "a-zq"});
  EXPECT_EQ(set.Classes().front(), "%,1,-1,az[`{~ ?az");
}

TEST(PatternSet, MarkPrefixNamesFirstOccurrenceOfTheMark) {
  CPatternSet set;
  set.AddCommand("Finger Site");
  ASSERT_TRUE(set.AddPattern(0, kFingerSite, "*.*{.*}"));
  EXPECT_EQ(set.Patterns().front(), std::string("0,P21,7:0,") + kFingerSite);

  const auto filter = framework::ParseFilter(set.Patterns().front().substr(2));
  ASSERT_TRUE(filter.has_value());
  EXPECT_EQ(filter->priority, 0);
  EXPECT_EQ(filter->pattern, kFingerSite);
  EXPECT_EQ(filter->markPosition, 21u);
  EXPECT_EQ(filter->markLength, 7u);
}

TEST(PatternSet, PatternsFollowTheLastCommandAndRefuseWhatCannotBeStored) {
  CPatternSet set;
  EXPECT_FALSE(set.AddPattern(0, "*.*"));  // no command to belong to
  set.AddCommand("One");
  set.AddCommand("Two");
  EXPECT_TRUE(set.AddPattern(3, "*.*"));
  EXPECT_FALSE(set.AddPattern(0, "*.*", "{.*}"));  // mark not in the pattern
  EXPECT_EQ(set.Patterns(), std::vector<std::string>{"1,3,*.*"});
}

struct FilterTextCase {
  const char* name;
  std::string published;
  bool valid;
  int priority;
  std::string pattern;
  bool hasMark;
};

void PrintTo(const FilterTextCase& c, std::ostream* os) { *os << c.name; }

const std::vector<FilterTextCase> kFilterTexts = {
    {"plain", "2,*.*", true, 2, "*.*", false},
    {"with_mark", "P0,3:1,*.*", true, 1, "*.*", true},
    {"pattern_with_commas_and_colons", "0,a,b:c", true, 0, "a,b:c", false},
    {"malformed_mark_is_dropped", "Px:1,*.*", true, 1, "*.*", false},
    {"no_comma", "7", false, 0, "", false},
    {"mark_without_colon", "P1,2", false, 0, "", false},
};

class FilterTexts : public testing::TestWithParam<FilterTextCase> {};

TEST_P(FilterTexts, Parse) {
  const FilterTextCase& c = GetParam();
  const auto filter = framework::ParseFilter(c.published);
  ASSERT_EQ(filter.has_value(), c.valid);
  if (!filter) return;
  EXPECT_EQ(filter->priority, c.priority);
  EXPECT_EQ(filter->pattern, c.pattern);
  EXPECT_EQ(filter->markPosition.has_value(), c.hasMark);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterTexts, testing::ValuesIn(kFilterTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatternMatcher, PatternsNestedBeyondAnyRealOneMatchNothing) {
  PatternFilter reasonable;
  reasonable.pattern = std::string(64, '[') + "a" + std::string(64, ']');
  EXPECT_TRUE(framework::MatchWholeText("a", reasonable, {}).matched);

  // A closing character that does not end its level is a literal there, so this nests
  // one level per pair.
  PatternFilter deep;
  for (int i = 0; i < 100000; ++i) deep.pattern += "{]";
  EXPECT_FALSE(framework::MatchWholeText("a", deep, {}).matched);
  deep.pattern = std::string(100000, '[');
  EXPECT_FALSE(framework::MatchWholeText("a", deep, {}).matched);
}

TEST(PatternMatcher, MarkOutsideThePatternCapturesNothing) {
  PatternFilter filter;
  filter.pattern = "*.*";
  filter.markPosition = 2;
  filter.markLength = 5;
  const auto result = framework::MatchWholeText("alpha.beta", filter, FtpClasses());
  EXPECT_TRUE(result.matched);
  EXPECT_EQ(result.capture, "");
}

}  // namespace
