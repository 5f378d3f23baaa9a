// The property sheet's rules as tables: the page limit, Apply and the pages it reaches,
// and the placement.
#include "framework/dialogs/SheetRules.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

// Checks SheetRules and ChoosePlacement with plain values, so no window is involved. Pages are
// added first, because an index beyond the page count is expected to be ignored when it is shown
// or modified. The Apply rows then take one sheet through showing, modifying and applying, while a
// placement row is a single function call. Of the 21 AddPage calls in this test one must return
// false, which leaves both the sum and the page count at 20.
TEST(SheetRulesTest, TakesTwentyPagesOfTwentyOne) {
  SheetRules rules;
  int added = 0;
  for (int i = 0; i < 21; ++i) added += rules.AddPage() ? 1 : 0;
  EXPECT_EQ(added, 20);
  EXPECT_EQ(rules.PageCount(), 20);
}

// Page numbers count from 0. The applied list is compared in order and holds the pages that were
// shown, whether they changed or not.
struct ApplyCase {
  const char* name;
  std::vector<int> shown;
  std::vector<int> modified;
  bool applyEnabled;
  std::vector<int> applied;
};

class SheetApplyTest : public testing::TestWithParam<ApplyCase> {};

TEST_P(SheetApplyTest, ReachesTheBuiltPages) {
  const ApplyCase& c = GetParam();
  SheetRules rules;
  for (int i = 0; i < 4; ++i) rules.AddPage();
  for (int i : c.shown) rules.PageShown(i);
  for (int i : c.modified) rules.SetModified(i, true);
  EXPECT_EQ(rules.ApplyEnabled(), c.applyEnabled) << c.name;
  EXPECT_EQ(rules.PagesToApply(), c.applied) << c.name;
  // Asking for the list must not itself count as applying; PageApplied does that in the loop
  // below.
  EXPECT_FALSE(rules.AnyApplied());
  for (int i : rules.PagesToApply()) rules.PageApplied(i);
  EXPECT_FALSE(rules.ApplyEnabled()) << c.name;
  EXPECT_EQ(rules.AnyApplied(), !c.applied.empty()) << c.name;
}

// Each sheet has pages 0 to 3, so in the last row page 9 is never shown and the change on page 7
// does not enable Apply.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetApplyTest,
    testing::Values(ApplyCase{"NothingShownNothingChanged", {}, {}, false, {}},
                    ApplyCase{"ShownUnchanged", {0, 2}, {}, false, {0, 2}},
                    ApplyCase{"OneChangeEnablesApply", {0, 1}, {1}, true, {0, 1}},
                    ApplyCase{"OutOfRangeIsIgnored", {0, 9}, {7}, false, {0}}),
    [](const testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

TEST(SheetRulesTest, ClearingTheLastChangeDisablesApply) {
  SheetRules rules;
  rules.AddPage();
  rules.AddPage();
  rules.SetModified(0, true);
  rules.SetModified(1, true);
  // Page 1 is still modified here, so Apply stays on; one flag shared by all pages would fail this
  // step.
  rules.SetModified(0, false);
  EXPECT_TRUE(rules.ApplyEnabled());
  rules.SetModified(1, false);
  EXPECT_FALSE(rules.ApplyEnabled());
}

struct PlacementCase {
  const char* name;
  std::optional<SheetRect> saved;
  int x, y;
  bool centre;
  SheetPlacement expected;
};

class SheetPlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(SheetPlacementTest, PrefersRectangleThenPointThenCentre) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(ChoosePlacement(c.saved, c.x, c.y, c.centre), c.expected) << c.name;
}

// A rectangle of no size falls through to the point. A coordinate of -1 means not given, while 0,
// 0 is a real point, and one missing coordinate voids both.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetPlacementTest,
    testing::Values(
        PlacementCase{"SavedRectangle", SheetRect{10, 20, 300, 200}, 5, 5, true,
                      {PlacementKind::Rectangle, {10, 20, 300, 200}}},
        PlacementCase{"EmptyRectangleCountsAsNone", SheetRect{10, 20, 0, 0}, 5, 6, true,
                      {PlacementKind::Point, {5, 6, 0, 0}}},
        PlacementCase{"Point", std::nullopt, 0, 0, true, {PlacementKind::Point, {0, 0, 0, 0}}},
        PlacementCase{"HalfAPointIsNoPoint", std::nullopt, 40, -1, true,
                      {PlacementKind::Centred, {}}},
        PlacementCase{"NothingAsked", std::nullopt, -1, -1, false, {PlacementKind::Keep, {}}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace framework
