/*
 * Runs posted calls, descriptor watches and timers on a real loop. Callbacks run while the test
 * pumps the loop on its own thread, so each test sets up its source first and then waits on a
 * condition.
 */
#include "platform/loop/MessageLoop.h"
#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using testing_support::RunLoopUntil;

TEST(MessageLoop, CallsPostedFromAnotherThreadRunInOrderOnTheLoopThread) {
  const auto loopThread = std::this_thread::get_id();
  std::vector<int> seen;
  bool allOnLoopThread = true;
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) {
      // The index is copied because the poster's loop variable changes and is gone before the call
      // runs. The shared list needs no lock, since the calls run on the loop thread.
      platform::PostCall([&, i] {
        allOnLoopThread = allOnLoopThread && std::this_thread::get_id() == loopThread;
        seen.push_back(i);
      });
    }
  });
  poster.join();
  ASSERT_TRUE(RunLoopUntil([&] { return seen.size() == 100; }));
  EXPECT_TRUE(allOnLoopThread);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(MessageLoop, ReadWatchFiresUntilDisabled) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int fired = 0;
  platform::FdWatch watch(fds[0], platform::WatchKind::Read, [&] {
    ++fired;
    char byte;
    ASSERT_EQ(read(fds[0], &byte, 1), 1);
  });
  // Each callback reads one byte, so the byte left in the pipe must fire the watch a second time.
  ASSERT_EQ(write(fds[1], "ab", 2), 2);
  ASSERT_TRUE(RunLoopUntil([&] { return fired == 2; }));
  watch.SetEnabled(false);
  ASSERT_EQ(write(fds[1], "c", 1), 1);
  testing_support::RunLoopFor(50ms);
  EXPECT_EQ(fired, 2);
  close(fds[0]);
  close(fds[1]);
}

TEST(MessageLoop, TimerMayDestroyItselfInsideItsCallback) {
  bool fired = false;
  std::unique_ptr<platform::Timer> timer;
  timer = std::make_unique<platform::Timer>([&] {
    // Set before the reset, because destroying the timer may also destroy this lambda and its
    // captures.
    fired = true;
    timer.reset();
  });
  timer->StartOnce(1ms);
  ASSERT_TRUE(RunLoopUntil([&] { return fired; }));
  EXPECT_EQ(timer, nullptr);
}

TEST(MessageLoop, RepeatingTimerRepeatsUntilStopped) {
  int ticks = 0;
  platform::Timer timer([&] {
    // Stopping inside the third callback must prevent a fourth tick.
    if (++ticks == 3) timer.Stop();
  });
  timer.StartRepeating(1ms);
  ASSERT_TRUE(RunLoopUntil([&] { return !timer.IsActive(); }));
  EXPECT_EQ(ticks, 3);
}
