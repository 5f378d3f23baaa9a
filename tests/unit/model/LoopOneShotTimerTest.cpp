// The delayed selection's timer on the real event loop.

#include "ftp/app/model/LoopOneShotTimer.h"
#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(LoopOneShotTimer, FiresOnceAndANewStartReplacesThePendingOne) {
  CLoopOneShotTimer timer;
  std::vector<int> fired;
  timer.Start(5ms, [&] { fired.push_back(1); });
  timer.Start(5ms, [&] { fired.push_back(2); });
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return !fired.empty(); }));
  // The first callback would have been due by now. Running on well past 5 ms gives it, or a repeat
  // of the second, the chance to show up in the list.
  testing_support::RunLoopFor(30ms);
  EXPECT_EQ(fired, std::vector<int>{2});
}

TEST(LoopOneShotTimer, CancelledTimerStaysQuietAndMayBeRestartedFromItsCallback) {
  CLoopOneShotTimer timer;
  int cancelled = 0;
  timer.Start(5ms, [&] { ++cancelled; });
  timer.Cancel();
  int rounds = 0;
  // The callback names itself, so it needs a declared std::function captured by reference. Rounds
  // one and two restart the timer from inside its own callback, and round three lets it end.
  std::function<void()> again = [&] {
    if (++rounds < 3) timer.Start(1ms, again);
  };
  timer.Start(1ms, again);
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return rounds == 3; }));
  testing_support::RunLoopFor(20ms);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(rounds, 3);
}
