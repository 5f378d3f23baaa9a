// The window rules that need no window: split proportions and minimums, stored window
// rectangles, stored tool bars, the file prompt's plan and the tips' order.
#include "framework/filedialog/FileNamePrompt.h"
#include "framework/frame/ToolBarArray.h"
#include "framework/frame/WindowPlacement.h"
#include "framework/tips/TipList.h"
#include "ftp/app/frame/SplitRules.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace splitrules;

// One row of the table below. In each row the two sizes of after add up to the same total as those
// of before, since KeepMinimums moves pixels between the panes and never creates them; what is
// printed when a row fails.
struct MinimumCase {
  const char* what;
  PanePair before;
  PanePair after;
};

TEST(SplitRules, PanesKeepTheirMinimumsWhileBothFit) {
  const MinimumCase cases[] = {
      {"both above their minimums", {300, 100}, {300, 100}},
      {"log squeezed: the upper row gives", {370, 30}, {350, 50}},
      {"upper row squeezed: the log gives", {20, 300}, {50, 270}},
      {"neither fits: log first, both equal", {60, 30}, {45, 45}},
      {"neither fits: upper first, both equal", {30, 60}, {45, 45}},
      {"exactly at the minimums", {50, 50}, {50, 50}},
  };
  // Both minimums are 50. With {370, 30} the log lacks 20, which the upper row gives: {350, 50}. A
  // total of 90 cannot hold 50 + 50, so it is halved to 45 each.
  for (const MinimumCase& c : cases) {
    EXPECT_EQ(KeepMinimums(c.before, 50, 50), c.after) << c.what;
  }
}

// Both directions are clamped to 0..100 percent: 900 of 800 would be 112 and is reported as 100. A
// total of 0 gives no value at all, so a caller can tell "unknown" from a real 0 percent.
TEST(SplitRules, StoredPercentagesAreClampedAndNeverDivideByZero) {
  EXPECT_EQ(SizeForPercent(1000, 30), 300) << "the tree's default";
  EXPECT_EQ(SizeForPercent(500, 80), 400) << "the upper row's default";
  EXPECT_EQ(SizeForPercent(500, 250), 500) << "over 100 is 100";
  EXPECT_EQ(SizeForPercent(500, -5), 0) << "below 0 is 0";
  EXPECT_EQ(PercentForSize(200, 800), 25);
  EXPECT_EQ(PercentForSize(120, 0), std::nullopt) << "a window without size keeps the stored value";
  EXPECT_EQ(PercentForSize(900, 800), 100);
}

TEST(SplitRules, ABarIsNotDraggedWithin50PixelsOfTheEdges) {
  DragRange range = DragLimits(800, 6, 50, 50);
  EXPECT_EQ(range.lowest, 50);
  // The highest position leaves room for the bar itself as well as for the far pane: 800 - 6 - 50
  // = 744, so a drag to 790 ends there.
  EXPECT_EQ(range.highest, 800 - 6 - 50);
  EXPECT_EQ(ClampDrag(10, range), 50);
  EXPECT_EQ(ClampDrag(790, range), 744);
  EXPECT_EQ(ClampDrag(400, range), 400);
  DragRange tiny = DragLimits(80, 6, 50, 50);
  // In 80 pixels the upper limit would be 80 - 6 - 50 = 24, below the lower limit of 50. The range
  // shrinks to one point, so that ClampDrag never gets limits in the wrong order.
  EXPECT_EQ(tiny.lowest, tiny.highest) << "too small for both: the middle";
}

// The value is four numbers of four bytes each. The top of -20 has to survive the round trip,
// because a window may lie partly above or left of the origin; only width and height must be
// positive.
TEST(AppWindowValue, OnlyAWhole16ByteRectangleWithASizeIsTaken) {
  std::string stored = EncodeAppWindow({10, -20, 640, 480});
  ASSERT_EQ(stored.size(), 16u);
  std::optional<AppWindowRect> rect = DecodeAppWindow(stored);
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->left, 10);
  EXPECT_EQ(rect->top, -20);
  EXPECT_EQ(rect->width, 640);
  EXPECT_EQ(rect->height, 480);
  EXPECT_FALSE(DecodeAppWindow(stored.substr(0, 15))) << "short";
  EXPECT_FALSE(DecodeAppWindow(stored + "x")) << "long";
  EXPECT_FALSE(DecodeAppWindow(EncodeAppWindow({0, 0, 0, 480}))) << "no width";
  EXPECT_FALSE(DecodeAppWindow(EncodeAppWindow({0, 0, 640, -1}))) << "negative height";
}

TEST(WindowPlacement, PositionTextAndShowState) {
  // The order is left, top, width, height, show state. All five are required, and a rectangle
  // without a width is refused just as unreadable text is.
  std::optional<WindowPlacement> p = ParsePosition("10,20,640,480,3");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->rect, QRect(10, 20, 640, 480));
  EXPECT_EQ(p->showState, 3);
  EXPECT_EQ(FormatPosition(*p), "10,20,640,480,3");
  EXPECT_FALSE(ParsePosition("10,20,640"));
  EXPECT_FALSE(ParsePosition("10,20,0,480,1"));
  EXPECT_FALSE(ParsePosition("a,b,c,d,e"));
  // The first argument is how the program was asked to start, the second the saved state.
  EXPECT_EQ(ChooseShowState(1, 3), 3) << "a normal start takes the saved state";
  EXPECT_EQ(ChooseShowState(1, 2), 1) << "a saved minimised state does not start minimised";
  EXPECT_EQ(ChooseShowState(2, 3), 2) << "a start asked to be minimised stays so";
}

TEST(WindowPlacement, ARectangleOffEveryScreenIsPulledBack) {
  const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  EXPECT_EQ(PullOntoScreens(QRect(100, 100, 800, 600), screens), QRect(100, 100, 800, 600));
  EXPECT_EQ(PullOntoScreens(QRect(2000, 50, 800, 600), screens), QRect(2000, 50, 800, 600));
  // Pulled back by the smallest move onto the first screen: 1920 - 800 = 1120 and 1080 - 600 = 480
  // put it in the lower right corner with its size unchanged. Only a window larger than the screen
  // is also shrunk, as in the last case.
  EXPECT_EQ(PullOntoScreens(QRect(5000, 3000, 800, 600), screens), QRect(1120, 480, 800, 600))
      << "a monitor that is gone";
  EXPECT_EQ(PullOntoScreens(QRect(-300, -50, 800, 600), screens), QRect(0, 0, 800, 600));
  EXPECT_EQ(PullOntoScreens(QRect(10, 10, 4000, 3000), {QRect(0, 0, 1024, 768)}), QRect(0, 0, 1024, 768))
      << "larger than the screen";
}

// Each command takes four bytes, so four make 16, and the 0 between them is kept as an entry of
// its own.
TEST(ToolbarStore, CommandListsRoundTripAndDamagedOnesAreRefused) {
  const std::array<int, 4> commands = {57600, 0, 32775, 57668};
  std::string bytes = EncodeCommandList(commands);
  EXPECT_EQ(bytes.size(), 16u);
  EXPECT_EQ(DecodeCommandList(bytes), std::vector<int>(commands.begin(), commands.end()));
  EXPECT_FALSE(DecodeCommandList(bytes.substr(0, 15))) << "a broken entry";
  // The length is a whole number of entries, so only the limit on their count can refuse it.
  EXPECT_FALSE(DecodeCommandList(std::string(4 * (CToolBarArray::kMaxEntries + 1), '\0'))) << "too many";
}

TEST(FilePromptPlan, FiltersTitleAndProposedName) {
  DocumentFileType sites{"Sites (*.ftp)", ".FTP"};
  FilePromptPlan save = PlanFilePrompt("/home/u/Sites/alpha.ftp", FilePromptKind::kSaveAs, false, sites);
  EXPECT_EQ(save.title, "Save As");
  ASSERT_EQ(save.filters.size(), 2u) << "a save offers All Files too";
  EXPECT_EQ(save.filters[0].name, "Sites (*.ftp)");
  EXPECT_EQ(save.filters[0].patterns, "*.FTP");
  EXPECT_EQ(save.proposedName, "alpha.ftp") << "the folder part is dropped";
  EXPECT_EQ(save.startFolder, "/home/u/Sites");
  EXPECT_EQ(save.defaultExtension, "ftp");
  // The type's ".FTP" gives the pattern in capitals, but file names can be case sensitive, so the
  // Qt filter names both spellings.
  EXPECT_EQ(QtNameFilter(save.filters[0]), "Sites (*.ftp *.FTP)");

  FilePromptPlan open = PlanFilePrompt("", FilePromptKind::kOpen, true, sites);
  EXPECT_EQ(open.title, "Open");
  EXPECT_EQ(open.filters.size(), 1u);
  EXPECT_EQ(open.proposedName, "");
  EXPECT_EQ(PlanFilePrompt("Games", FilePromptKind::kSaveCopy, false, sites).title, "Save a Copy");
  // The text is name and pattern in turn: A has *.a, B has nothing after it.
  EXPECT_EQ(ParseFilterText("A|*.a|B").size(), 1u) << "an unfinished pair is dropped";
}

// The ids must stay consecutive: a source that gives only a first id counts upwards from it.
constexpr auto kTips = std::to_array<ResTextEntry>({{100, "one"}, {101, "two"}, {102, "three"}});

TEST(TipList, WrapsAtBothEnds) {
  CTipList tips(TipSource{100, {}, {}}, kTips);
  ASSERT_EQ(tips.Count(), 3);
  // Next() steps before Current() is read, so index 0 leads to "two", then "three", then round to
  // "one".
  tips.SetIndex(0);
  tips.Next();
  EXPECT_EQ(tips.Current(), "two") << "the remembered tip 0 shows the second first";
  tips.Next();
  tips.Next();
  EXPECT_EQ(tips.Current(), "one") << "after the last comes the first";
  tips.Previous();
  EXPECT_EQ(tips.Current(), "three") << "before the first comes the last";
  tips.SetIndex(17);
  tips.Next();
  EXPECT_EQ(tips.Current(), "one") << "a stored index out of range starts at the first";
}

// The 101 after the 0 and the "c" after the empty string are there to show that reading ends at
// the gap; skipping over it would count 3 instead of 2.
TEST(TipList, TheSourceFormsStopAtTheFirstEmptyText) {
  EXPECT_EQ(CTipList(TipSource{101, {}, {}}, kTips).Count(), 2);
  EXPECT_EQ(CTipList(TipSource{0, {102, 100, 0, 101}, {}}, kTips).Count(), 2);
  EXPECT_EQ(CTipList(TipSource{0, {}, {"a", "b", "", "c"}}, kTips).Count(), 2);
  EXPECT_EQ(CTipList(TipSource{500, {}, {}}, kTips).Count(), 0) << "no tips";
}

}  // namespace
