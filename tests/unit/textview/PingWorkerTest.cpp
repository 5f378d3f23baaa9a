/*
 * Runs the ping worker on a real thread against the fake echo source and checks the events it
 * reports. Start launches the thread, waits until it is ready and then signals it. The callback
 * appends each event under the fixture's mutex, and States blocks until enough have come. Stop has
 * to join the worker before the fixture goes away, because the callback uses its members.
 */
#include "framework/ping/PingWorker.h"

#include "tests/unit/textview/FakeEchoSource.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace framework {
namespace {

using namespace std::chrono_literals;

class PingWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The official name differs from the name asked for, so a test can tell which of the two is
    // shown.
    source->names["alias"] = {inet_addr("127.0.0.1"), "localhost.official"};
    shared->run = true;
  }
  // Runs after a failed assertion too; destroying a std::thread that is still joinable would end
  // the whole test program.
  void TearDown() override { Stop(); }

  void Start(const std::string& host) {
    shared->SetHost(host);
    worker = std::thread(RunPingWorker, shared, source,
                         [this](const PingEvent& event) {
                           std::lock_guard lock(mutex);
                           events.push_back(event);
                           changed.notify_all();
                         },
                         PingTiming{5ms, 50ms});
    shared->WaitForReady();
    shared->SignalStart();
  }
  void Stop() {
    // The flag is cleared before the wake-ups, so the worker finds it false when it continues. It
    // may be waiting for the start signal or held in an echo, hence both calls.
    shared->run = false;
    shared->SignalStart();
    source->Release();
    // Tests that have already joined the worker come through here again from TearDown.
    if (worker.joinable()) worker.join();
  }
  // Waits until `count` events have come; returns their states.
  std::vector<PingState> States(size_t count, std::chrono::milliseconds limit = 10s) {
    std::unique_lock lock(mutex);
    // The condition is checked before waiting, so events that came earlier count. On a timeout the
    // result is shorter than asked for, and the comparison fails instead of hanging.
    changed.wait_for(lock, limit, [&] { return events.size() >= count; });
    std::vector<PingState> states;
    // The worker goes on pinging, so more events than asked for may be there; only the first ones
    // are returned.
    for (size_t i = 0; i < std::min(count, events.size()); ++i) states.push_back(events[i].state);
    return states;
  }

  std::shared_ptr<CPingShared> shared = std::make_shared<CPingShared>();
  std::shared_ptr<FakeEchoSource> source = std::make_shared<FakeEchoSource>();
  std::thread worker;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<PingEvent> events;
};

using S = PingState;

TEST_F(PingWorkerTest, HostsAndTheirFirstEvents) {
  struct Case {
    const char* name;
    std::string host;
    bool answering;
    std::vector<PingState> states;
  } cases[] = {
      {"numeric address needs no lookup", "127.0.0.1", true, {S::NumericAddress, S::Reply, S::Reply}},
      {"alias is resolved", "alias", true, {S::Resolving, S::Resolved, S::Reply}},
      {"silence is no reply", "127.0.0.1", false, {S::NumericAddress, S::NoReply, S::NoReply}},
      {"unknown name", "no.such.host", true, {S::Resolving, S::UnknownHost}},
      {"all ones is looked up as a name", "255.255.255.255", true, {S::Resolving, S::UnknownHost}},
      {"five numbers are looked up", "1.2.3.4.5", true, {S::Resolving, S::UnknownHost}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No worker is running here, as Stop has joined the last one, so the events and the source can
    // be changed without a lock. New shared state keeps the signals and host of one case out of
    // the next.
    events.clear();
    shared = std::make_shared<CPingShared>();
    shared->run = true;
    source->answering = c.answering;
    Start(c.host);
    EXPECT_EQ(States(c.states.size()), c.states);
    Stop();
  }
}

TEST_F(PingWorkerTest, ResolvedHostShowsTheOfficialName) {
  Start("alias");
  ASSERT_EQ(States(2), (std::vector<PingState>{S::Resolving, S::Resolved}));
  EXPECT_EQ(events[1].host, "localhost.official");
  EXPECT_EQ(shared->Host(), "localhost.official");
  ASSERT_EQ(States(3).back(), S::Reply);
  EXPECT_EQ(events[2].reply.roundTripMs, 7u);
}

TEST_F(PingWorkerTest, UnknownHostWaitsForAnotherHost) {
  Start("no.such.host");
  ASSERT_EQ(States(2).back(), S::UnknownHost);
  // This wait is meant to run out: two states after 50 ms show that no third event came.
  EXPECT_EQ(States(3, 50ms).size(), 2u) << "nothing happens until a new host comes";
  // The generation, host and restart flag are set before the signal, so the woken worker sees all
  // of them. The reply to the new host then carries generation 1.
  shared->generation = 1;
  shared->SetHost("alias");
  shared->restart = true;
  shared->SignalStart();
  EXPECT_EQ(States(5), (std::vector<PingState>{S::Resolving, S::UnknownHost, S::Resolving,
                                                S::Resolved, S::Reply}));
  EXPECT_EQ(events[4].generation, 1);
}

TEST_F(PingWorkerTest, ClosingWhileTheHostIsUnknownEndsTheWorker) {
  Start("no.such.host");
  ASSERT_EQ(States(2).back(), S::UnknownHost);
  // The worker is waiting for another host, so clearing the flag alone would not wake it. If the
  // signal did not end it, the join would never return.
  shared->run = false;
  shared->SignalStart();
  worker.join();
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(PingWorkerTest, ClosingDuringAnEchoShowsNothingMore) {
  // Set before the thread starts, so that the very first echo is held.
  source->holdEchoes = true;
  Start("127.0.0.1");
  ASSERT_EQ(States(1), std::vector<PingState>{S::NumericAddress});
  {
    std::unique_lock lock(source->mutex);
    // A count of 1 shows that the worker is inside Echo. Without this wait the flag could be
    // cleared before the echo began, and the test would miss its case.
    ASSERT_TRUE(source->held.wait_for(lock, 10s, [&] { return source->echoes == 1; }));
  }
  // Cleared while the echo is still held, so its reply arrives after closing and must not be
  // reported: the numeric address stays the only event.
  shared->run = false;
  source->Release();
  worker.join();
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(PingWorkerTest, NumericAddressRule) {
  EXPECT_EQ(NumericAddress("127.0.0.1"), platform::IpAddress(inet_addr("127.0.0.1")));
  // Asserted rather than expected, because the next line dereferences the result.
  ASSERT_TRUE(NumericAddress("::1"));
  EXPECT_EQ(NumericAddress("::1")->family, AF_INET6);
  EXPECT_EQ(NumericAddress("2001:db8::7")->ToString(), "2001:db8::7");
  EXPECT_FALSE(NumericAddress("2001:db8::7::1"));
  EXPECT_FALSE(NumericAddress("255.255.255.255"));
  EXPECT_FALSE(NumericAddress("1.2.3.4.5"));
  EXPECT_FALSE(NumericAddress("localhost"));
}

}  // namespace
}  // namespace framework
