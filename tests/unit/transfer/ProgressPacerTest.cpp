/*
 * Feeds the pacer chosen time points, so the 50 ms interval is checked without waiting.
 */
#include "ftp/engine/transfer/ProgressPacer.h"

#include <gtest/gtest.h>

namespace transfer {
namespace {

using namespace std::chrono_literals;

TEST(ProgressPacerTest, ReportsAtMostOncePerInterval) {
  CProgressPacer pacer;
  const auto t0 = CProgressPacer::Clock::time_point{} + 1h;
  EXPECT_TRUE(pacer.Due(t0));
  EXPECT_FALSE(pacer.Due(t0 + 1ms));
  EXPECT_FALSE(pacer.Due(t0 + 49ms));
  EXPECT_TRUE(pacer.Due(t0 + 50ms));
  // The interval counts from the last report at 50 ms, not from t0, so only 10 ms have passed.
  EXPECT_FALSE(pacer.Due(t0 + 60ms));
  pacer.Restart();
  EXPECT_TRUE(pacer.Due(t0 + 61ms));
}

}  // namespace
}  // namespace transfer
