/*
 * Real TCP connections over loopback check how a client socket starts, succeeds and fails. In most
 * tests a listener takes a port picked by the system, a recording socket connects to it, and the
 * event loop is run until a counter or the error list changes. Results come through hooks that run
 * from that loop, so nothing can be checked until it has turned. Where something must happen
 * exactly once, the loop runs a little longer before counting.
 */
#include "framework/net/SocketErrors.h"
#include "tests/fixtures/LoopbackPorts.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/net/LoopbackPeer.h"
#include "tests/unit/net/RecordingSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;
using net_test::LoopbackListener;
using net_test::RecordingSocket;
using testing_support::RunLoopFor;
using testing_support::RunLoopUntil;

namespace {

struct HostCase {
  const char* host;
  const char* listenOn;
  const char* peerAddress;
};

TEST(ClientSocketConnect, ConnectsByNameOrNumericAddress) {
  const HostCase cases[] = {
      {"localhost", "127.0.0.1", "127.0.0.1"},
      {"127.0.0.1", "127.0.0.1", "127.0.0.1"},
      {"::1", "::1", "::1"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh listener and port, so a connection left by one host form cannot
    // satisfy the next. The kernel completes the handshake from the listen queue, so the client
    // can report connected before Accept is called below.
    LoopbackListener listener(c.listenOn);
    if (!listener.IsListening()) {
      ADD_FAILURE() << "cannot listen on " << c.listenOn;
      // A machine without an IPv6 loopback fails the ::1 case here, and the loop still moves on to
      // any remaining cases.
      continue;
    }
    RecordingSocket socket;
    ASSERT_TRUE(socket.Create()) << c.host;
    EXPECT_TRUE(socket.Connect(c.host, listener.Port()));
    EXPECT_EQ(socket.connected, 0) << "the outcome never arrives inside Connect";
    // Waiting for either outcome ends the wait as soon as an error arrives, and the checks below
    // then show which one it was.
    ASSERT_TRUE(RunLoopUntil([&] { return socket.connected > 0 || !socket.errors.empty(); })) << c.host;
    EXPECT_EQ(socket.connected, 1) << c.host;
    EXPECT_TRUE(socket.errors.empty()) << c.host;
    const auto peer = socket.PeerAddress();
    ASSERT_TRUE(peer) << c.host;
    EXPECT_EQ(peer->address, c.peerAddress);
    EXPECT_EQ(peer->port, listener.Port());
    EXPECT_EQ(socket.Host(), c.host);
    const int accepted = listener.Accept();
    EXPECT_GE(accepted, 0) << c.host;
    if (accepted >= 0) close(accepted);
  }
}

TEST(ClientSocketConnect, RefusedConnectGoesThroughTheErrorPathOnce) {
  for (const char* host : {"127.0.0.1", "localhost"}) {
    RecordingSocket socket;
    ASSERT_TRUE(socket.Create());
    socket.Connect(host, test_servers::FreeLoopbackPort());
    ASSERT_TRUE(RunLoopUntil([&] { return !socket.errors.empty(); })) << host;
    // The wait above ends at the first error, so a second report could still be queued. This extra
    // time lets it arrive before the count is checked.
    RunLoopFor(50ms);
    ASSERT_EQ(socket.errors.size(), 1u) << host;
    EXPECT_EQ(socket.errors[0].first, kSocketErrorConnectionRefused) << host;
    EXPECT_EQ(socket.errors[0].second, SocketPhase::Connect) << host;
    EXPECT_EQ(socket.connected, 0);
    EXPECT_EQ(socket.closed, 0);
    EXPECT_FALSE(socket.IsOpen()) << "the error path closes the socket first";
  }
}

TEST(ClientSocketConnect, FailedCreateIsReportedByTheNextConnect) {
  LoopbackListener busy;
  RecordingSocket socket;
  EXPECT_FALSE(socket.Create(busy.Port(), SocketType::Stream, SocketEvents::kAll, "127.0.0.1"));
  EXPECT_EQ(socket.LastError(), kSocketErrorAddressInUse);

  socket.Connect("127.0.0.1", busy.Port());
  EXPECT_TRUE(socket.errors.empty());
  ASSERT_TRUE(RunLoopUntil([&] { return !socket.errors.empty(); }));
  ASSERT_EQ(socket.errors.size(), 1u);
  EXPECT_EQ(socket.errors[0].first, kSocketErrorAddressInUse);
  EXPECT_EQ(socket.errors[0].second, SocketPhase::Connect);
  // The target is the busy listener itself, which would have queued a real connection attempt. An
  // empty queue therefore shows that only the stored bind error was reported.
  EXPECT_FALSE(busy.HasPendingConnection()) << "the network was not touched";
}

TEST(ClientSocketConnect, BadLocalAddressFailsCreate) {
  RecordingSocket socket;
  EXPECT_FALSE(socket.Create(0, SocketType::Stream, SocketEvents::kAll, "not-an-address"));
  EXPECT_EQ(socket.LastError(), kSocketErrorInvalidArgument);
}

// The control connection asks only for read, connect and close; what it sends before the
// connection is up, and more than the kernel takes at once, must still go out.
TEST(ClientSocketConnect, BytesSentBeforeTheConnectGoOutWithoutWriteNotifications) {
  LoopbackListener listener;
  RecordingSocket socket;
  ASSERT_TRUE(socket.Create(0, SocketType::Stream,
                            SocketEvents::kRead | SocketEvents::kConnect | SocketEvents::kClose));
  socket.Connect("127.0.0.1", listener.Port());
  const std::string data = net_test::Pattern(4 << 20);
  // The loop has not run since Connect, so all 4,194,304 bytes must be accepted at once, with
  // whatever the kernel does not take held for later.
  EXPECT_EQ(socket.Send(data.data(), int64_t(data.size())), int64_t(data.size()));

  const int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  std::string arrived;
  std::atomic<bool> done{false};
  // Receiving blocks, while the socket's pending bytes go out only as the loop runs on the test
  // thread, so the reader needs its own thread. The test thread touches arrived again only after
  // the join, and done is atomic because the loop condition polls it meanwhile.
  std::thread reader([&] {
    char buffer[65536];
    // The client stays open, so no end of stream will come and the reader stops on the byte count
    // instead.
    while (arrived.size() < data.size()) {
      const ssize_t n = recv(peer, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      arrived.append(buffer, size_t(n));
    }
    done = true;
  });
  EXPECT_TRUE(RunLoopUntil([&] { return done.load(); }));
  reader.join();
  close(peer);
  EXPECT_TRUE(arrived == data) << "arrived " << arrived.size() << " of " << data.size();
  EXPECT_EQ(socket.PendingSendBytes(), 0);
  EXPECT_EQ(socket.sendComplete, 0) << "no write notifications were asked for";
}

}  // namespace
