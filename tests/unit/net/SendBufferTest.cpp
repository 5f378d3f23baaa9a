/*
 * Checks how the send buffer sizes its storage and keeps unsent bytes in order. Appended bytes
 * queue at the back, Consume releases them from the front, and Pending counts what lies between.
 * Storage grows in steps of 10240 bytes, but space freed by Consume is reused first.
 */
#include "framework/net/SendBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct GrowthCase {
  const char* name;
  std::vector<int64_t> appends;  // sizes appended one after the other, nothing sent
  int64_t capacity;
};

// When growth is needed, the total is divided by 10240 and one step is added: 100 + 50000 = 50100
// gives 4 + 1 steps, or 51200. An exact 10240 into an empty buffer therefore gets 20480, while
// 10000 + 240 fits the existing block and leaves it alone.
TEST(SendBuffer, GrowsInWholeStepsOfTenKilobytes) {
  const GrowthCase cases[] = {
      {"one byte", {1}, 10240},
      {"exactly one step", {10240}, 20480},
      {"25000 bytes at once", {25000}, 30720},
      {"fills the block without growing", {10000, 240}, 10240},
      {"one byte more grows by one step", {10000, 241}, 20480},
      {"large second append", {100, 50000}, 51200},
  };
  for (const auto& c : cases) {
    CSendBuffer buffer;
    int64_t total = 0;
    for (const int64_t n : c.appends) {
      ASSERT_TRUE(buffer.Append(std::string(size_t(n), 'x').data(), n)) << c.name;
      total += n;
    }
    EXPECT_EQ(buffer.Capacity(), c.capacity) << c.name;
    EXPECT_EQ(buffer.Pending(), total) << c.name;
  }
}

TEST(SendBuffer, MovesPendingBytesToTheFrontBeforeGrowing) {
  CSendBuffer buffer;
  ASSERT_TRUE(buffer.Append(std::string(25000, 'a').data(), 25000));
  ASSERT_EQ(buffer.Capacity(), 30720);
  buffer.Consume(25000);
  const std::string tail = std::string(5700, 'b') + "twenty pending bytes";
  ASSERT_TRUE(buffer.Append(tail.data(), int64_t(tail.size())));
  buffer.Consume(5700);
  ASSERT_EQ(buffer.ReadOffset(), 30700);
  ASSERT_EQ(buffer.Pending(), 20);

  // The read offset is 25000 + 5700 = 30700 and the 20 pending bytes end exactly at 30720, so no
  // room is left behind them. Moved to the front, 20 + 100 bytes fit without growth.
  const std::string more(100, 'z');
  ASSERT_TRUE(buffer.Append(more.data(), int64_t(more.size())));
  EXPECT_EQ(buffer.Capacity(), 30720);
  EXPECT_EQ(buffer.ReadOffset(), 0);
  EXPECT_EQ(std::string(buffer.PendingData(), size_t(buffer.Pending())), "twenty pending bytes" + more);
}

TEST(SendBuffer, ConsumedBytesLeaveFromTheFront) {
  CSendBuffer buffer;
  ASSERT_TRUE(buffer.Append("hello world", 11));
  buffer.Consume(6);
  EXPECT_EQ(std::string(buffer.PendingData(), size_t(buffer.Pending())), "world");
  // Asking for more than the 5 pending bytes empties the buffer instead of making Pending
  // negative.
  buffer.Consume(100);
  EXPECT_EQ(buffer.Pending(), 0);
  ASSERT_TRUE(buffer.Append("again", 5));
  EXPECT_EQ(std::string(buffer.PendingData(), size_t(buffer.Pending())), "again");
}

}  // namespace
