#include "framework/patterns/ExtractAddress.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ExtractCase {
  const char* name;
  std::string line;
  long position;
  std::string expected;
};

void PrintTo(const ExtractCase& c, std::ostream* os) { *os << c.name; }

const std::string kBracketed = "see <URL:ftp://alpha.beta/> now";
const std::string kSentence = "host (alpha.beta).";

const std::vector<ExtractCase> kCases = {
    {"angle_brackets_kept_at_start", kBracketed, 5, "<URL:ftp://alpha.beta/>"},
    {"angle_brackets_kept_in_middle", kBracketed, 15, "<URL:ftp://alpha.beta/>"},
    {"angle_brackets_kept_on_opening_bracket", kBracketed, 4, "<URL:ftp://alpha.beta/>"},
    {"angle_brackets_kept_on_closing_bracket", kBracketed, 26, "<URL:ftp://alpha.beta/>"},
    {"parentheses_and_full_stop_dropped", kSentence, 8, "alpha.beta"},
    {"plain_word_between_spaces", "open ftp.alpha.beta today", 7, "ftp.alpha.beta"},
    {"word_at_line_start", "alpha.beta, then", 0, "alpha.beta"},
    {"word_at_line_end", "go to alpha.beta", 15, "alpha.beta"},
    {"square_brackets_dropped", "[ftp://alpha.beta/]", 3, "ftp://alpha.beta/"},
    {"quotation_marks_dropped", "\"alpha.beta\"", 1, "alpha.beta"},
    {"only_an_opening_angle_bracket_is_dropped", "<alpha.beta", 3, "alpha.beta"},
    {"on_a_space", kBracketed, 3, ""},
    {"on_a_comma", "a,b", 1, ""},
    {"on_a_quotation_mark", "say \"x\"", 4, ""},
    {"before_the_line", "alpha", -1, ""},
    {"past_the_line", "alpha", 5, ""},
    {"empty_line", "", 0, ""},
    {"lone_full_stop", "a . b", 2, ""},
    {"empty_parentheses", "()", 0, ""},
};

class ExtractAddressCases : public testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractAddressCases, CutsTheCandidate) {
  const ExtractCase& c = GetParam();
  EXPECT_EQ(framework::ExtractAddress(c.line, c.position), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractAddressCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
