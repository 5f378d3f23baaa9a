// The wizard's page flow as tables: where Next and Back lead, with and without jumps, and
// which buttons each page offers.
#include "framework/dialogs/WizardFlow.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace framework {
namespace {

// The pages of the FTP connect wizard: welcome, know-the-address, address, topic, site, done.
const std::vector<int> kPages = {174, 175, 190, 219, 209, 177};

// The two lists run in parallel, so a row states the expected page after every single step,
// including steps that must not move.
struct FlowCase {
  const char* name;
  // "N" Next, "N>id" Next with a jump, "N!" Next with data that does not validate, "Nx"
  // Next refused by the page, "B" Back, "B!" Back with invalid data.
  std::vector<std::string> steps;
  std::vector<int> pagesAfter;  // the current page after each step
};

class WizardFlowTest : public testing::TestWithParam<FlowCase> {};

TEST_P(WizardFlowTest, LeadsWhereTheUserExpects) {
  const FlowCase& c = GetParam();
  // The loop indexes pagesAfter by the position in steps, so a row with too few pages has to stop
  // here rather than read past the end.
  ASSERT_EQ(c.steps.size(), c.pagesAfter.size());
  WizardFlow flow(kPages);
  ASSERT_EQ(flow.Current(), 174);
  // Collects the steps taken so far, so a failure shows the whole path that led to the wrong page
  // and not just the last step.
  std::ostringstream trail;
  for (size_t i = 0; i < c.steps.size(); ++i) {
    const std::string& step = c.steps[i];
    // The default answer stands for valid data, an accepted step and no jump. The second character
    // of the step changes at most one of these.
    WizardStep answer;
    if (step.size() > 1 && step[1] == '!') answer.dataValid = false;
    if (step.size() > 1 && step[1] == 'x') answer.accepted = false;
    // The page number starts after the two characters of the command, so "N>190" gives 190.
    if (step.size() > 1 && step[1] == '>') answer.jumpTo = std::stoi(step.substr(2));
    if (step[0] == 'N') {
      flow.Next(answer);
    } else {
      flow.Back(answer);
    }
    trail << step << " ";
    EXPECT_EQ(flow.Current(), c.pagesAfter[i]) << c.name << " after " << trail.str();
  }
}

// In the address path row the jumps go 175, 190, 177, and Back from 177 returns to 190, although
// 209 stands before 177 in the page list. When the user goes back to 175 and jumps to 219 instead,
// Back from 219 leads to 175. In the last row 219 is reached a second time, now from 190, and the
// newer origin replaces 175. Next on the last page stays at 177.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardFlowTest,
    testing::Values(
        FlowCase{"InOrder", {"N", "N", "N", "N", "N", "N"}, {175, 190, 219, 209, 177, 177}},
        FlowCase{"BackAtFirstPageStays", {"B", "N", "B", "B"}, {174, 175, 174, 174}},
        FlowCase{"AddressPathBackRetracesTheJumps",
                 {"N", "N>190", "N>177", "B", "B", "B"},
                 {175, 190, 177, 190, 175, 174}},
        FlowCase{"DirectoryPath",
                 {"N", "N>219", "N", "N", "B", "B", "B", "B"},
                 {175, 219, 209, 177, 209, 219, 175, 174}},
        FlowCase{"AddressThenBackThenDirectory",
                 {"N", "N>190", "B", "N>219", "N", "N", "B", "B", "B"},
                 {175, 190, 175, 219, 209, 177, 209, 219, 175}},
        FlowCase{"InvalidDataNeitherMovesForwardNorBack",
                 {"N", "N>190", "N!", "B!", "N>177"},
                 {175, 190, 190, 190, 177}},
        FlowCase{"RefusedStepStays", {"N", "Nx", "N>219", "Bx", "B"}, {175, 175, 219, 219, 175}},
        FlowCase{"JumpToAnUnknownPageStays", {"N", "N>999"}, {175, 175}},
        FlowCase{"MovingBackwardKeepsTheJumpMemory",
                 {"N", "N>219", "N", "B", "B", "N", "N>219", "B"},
                 {175, 219, 209, 219, 175, 190, 219, 190}}),
    [](const testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// The three flags in expected read as Back, Next and Finish.
struct ButtonCase {
  const char* name;
  int nexts;  // plain Next presses from the first page
  bool switchTicked;
  WizardButtons expected;
};

class WizardButtonsTest : public testing::TestWithParam<ButtonCase> {};

TEST_P(WizardButtonsTest, OfferWhatThePageAllows) {
  const ButtonCase& c = GetParam();
  WizardFlow flow(kPages);
  // An empty step is a plain, accepted Next, so two presses lead from 174 to 190 and five reach
  // the last page, 177.
  for (int i = 0; i < c.nexts; ++i) flow.Next({});
  EXPECT_EQ(flow.Buttons(c.switchTicked), c.expected) << c.name;
}

// The ticked switch exchanges Next for Finish, but only on the first page; two pages further on
// the same switch changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardButtonsTest,
    testing::Values(ButtonCase{"FirstPage", 0, false, {false, true, false}},
                    ButtonCase{"FirstPageSwitchTickedFinishes", 0, true, {false, false, true}},
                    ButtonCase{"MiddlePage", 2, false, {true, true, false}},
                    ButtonCase{"SwitchOnlyCountsOnTheFirstPage", 2, true, {true, true, false}},
                    ButtonCase{"LastPage", 5, false, {true, false, true}}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// Looks at the jump memory directly. BackPageOf gives the page a jump came from, or 0 when the
// page was reached in order.
TEST(WizardFlowTest, PageReachedByAJumpRemembersTheJumper) {
  WizardFlow flow(kPages);
  flow.Next({});
  // The flags are valid data and accepted, in that order, followed by the page to jump to.
  flow.Next({true, true, 190});
  flow.Next({true, true, 177});
  EXPECT_EQ(flow.BackPageOf(190), 175);
  EXPECT_EQ(flow.BackPageOf(177), 190);
  // Two Backs retrace 177 to 190 to 175, so the next jump starts from 175 again and leaves the
  // memory of 177 untouched.
  flow.Back({});
  flow.Back({});
  flow.Next({true, true, 219});
  flow.Next({});
  EXPECT_EQ(flow.BackPageOf(209), 0) << "reached in order: Back goes to the page before";
  EXPECT_EQ(flow.BackPageOf(177), 190) << "not visited again, its memory stays";
}

// With one page there is nowhere to go back or forward to, so only Finish is offered and Next
// reports that it did not move.
TEST(WizardFlowTest, SinglePageIsFirstAndLast) {
  WizardFlow flow({7});
  EXPECT_EQ(flow.Buttons(false), (WizardButtons{false, false, true}));
  EXPECT_FALSE(flow.Next({}));
}

// An absent wizardSetting means nothing is to be written, which differs from 0 (wizard off) and 1
// (wizard on).
struct FinishCase {
  const char* name;
  int nexts;
  bool switchTicked;
  WizardStep step;
  bool finished;
  std::optional<uint32_t> wizardSetting;
};

class WizardFinishTest : public testing::TestWithParam<FinishCase> {};

TEST_P(WizardFinishTest, WritesTheSwitchOnlyFromTheFirstPage) {
  const FinishCase& c = GetParam();
  WizardFlow flow(kPages);
  for (int i = 0; i < c.nexts; ++i) flow.Next({});
  const WizardFinish result = flow.Finish(c.switchTicked, c.step);
  EXPECT_EQ(result.finished, c.finished) << c.name;
  EXPECT_EQ(result.wizardSetting, c.wizardSetting) << c.name;
}

// The setting follows the switch on the first page even if the page then refuses to finish. On the
// last page it stays absent, whether finishing succeeds or the data is invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardFinishTest,
    testing::Values(FinishCase{"FirstPageTickedTurnsTheWizardOff", 0, true, {}, true, 0u},
                    FinishCase{"FirstPageUntickedKeepsItOn", 0, false, {}, true, 1u},
                    FinishCase{"LastPageLeavesTheSetting", 5, false, {}, true, std::nullopt},
                    FinishCase{"InvalidDataDoesNotFinish", 5, false, {false, true, 0}, false,
                               std::nullopt},
                    FinishCase{"RefusedFinishStillWritesTheSwitch", 0, true, {true, false, 0},
                               false, 0u}),
    [](const testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework
