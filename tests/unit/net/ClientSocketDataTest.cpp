/*
 * A connected client socket is driven through receiving, buffered and direct sending, urgent data,
 * resets and destruction inside its own hooks. The fixture joins the recording socket to a raw
 * descriptor, and each test acts on one end and checks what the other end or the hooks saw. The
 * socket works on the test thread's event loop, so peer calls that could block on large transfers
 * run in a helper thread. That thread is joined before its results are read. Tests that loop over
 * cases drop the old connection and reset the counters they use before connecting again.
 */
#include "framework/net/SocketErrors.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/net/LoopbackPeer.h"
#include "tests/unit/net/RecordingSocket.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using net_test::LoopbackListener;
using net_test::Pattern;
using net_test::RecordingSocket;
using testing_support::RunLoopFor;
using testing_support::RunLoopUntil;

namespace {

// A client socket connected to a plain descriptor on the other side.
class ConnectedPair : public ::testing::Test {
 protected:
  // The listener lives as long as the fixture, so repeated calls reach the same port. The
  // connected counter must be back at zero before a repeat, because it has to equal exactly one
  // here.
  void Connect(unsigned mask = SocketEvents::kAll) {
    ASSERT_TRUE(listener_.IsListening());
    ASSERT_TRUE(socket_.Create(0, SocketType::Stream, mask));
    socket_.Connect("127.0.0.1", listener_.Port());
    ASSERT_TRUE(RunLoopUntil([&] { return socket_.connected > 0 || !socket_.errors.empty(); }));
    ASSERT_EQ(socket_.connected, 1);
    peer_ = listener_.Accept();
    ASSERT_GE(peer_, 0);
  }
  // Tests with several cases also call this directly to release the previous peer. On the first
  // pass peer_ is -1 and nothing is closed.
  void TearDown() override {
    if (peer_ >= 0) close(peer_);
  }
  void ClosePeer() {
    close(peer_);
    // Clearing the value keeps TearDown from closing the number a second time, when it may already
    // belong to another descriptor.
    peer_ = -1;
  }

  LoopbackListener listener_;
  RecordingSocket socket_;
  int peer_ = -1;
};

TEST_F(ConnectedPair, EverythingThePeerSentArrivesBeforeTheOneCloseNotification) {
  for (const bool dataMode : {false, true}) {
    SCOPED_TRACE(dataMode ? "data mode" : "read notifications");
    TearDown();
    socket_.Close();
    socket_.received.clear();
    socket_.closed = socket_.connected = 0;
    Connect();
    if (dataMode) socket_.EnableDataMode();
    const std::string data = Pattern(300000);
    // 300,000 bytes may not fit in the kernel buffers, so the blocking send has to run while the
    // loop drains the other end. The thread also changes peer_, which the test thread leaves alone
    // until the join.
    std::thread sender([&] {
      net_test::SendAll(peer_, data);
      ClosePeer();
    });
    ASSERT_TRUE(RunLoopUntil([&] { return socket_.closed > 0; }));
    sender.join();
    RunLoopFor(50ms);
    EXPECT_EQ(socket_.closed, 1);
    EXPECT_TRUE(socket_.errors.empty());
    // The recording socket copies what it has into receivedAtClose inside OnClosed, so bytes
    // delivered after the close notification would be missing here.
    EXPECT_TRUE(socket_.receivedAtClose == data)
        << "had " << socket_.receivedAtClose.size() << " of " << data.size() << " at the close";
    if (dataMode) {
      // With this limit the 300,000 bytes need at least 293 OnData calls, since 292 full chunks
      // carry only 299,008.
      EXPECT_LE(socket_.largestChunk, 1024);
    }
  }
}

TEST_F(ConnectedPair, UnreadDataIsAnnouncedOnceAndAgainAfterEachReceive) {
  Connect();
  // OnReadable now only counts and leaves the data in the socket, which puts the test in charge of
  // when reading happens.
  socket_.readOnReadable = false;
  ASSERT_TRUE(net_test::SendAll(peer_, "0123456789"));
  ClosePeer();
  ASSERT_TRUE(RunLoopUntil([&] { return socket_.readable > 0; }));
  RunLoopFor(100ms);
  EXPECT_EQ(socket_.readable, 1) << "nobody read: the notification must not repeat";
  EXPECT_EQ(socket_.closed, 0) << "the close waits until the data was read";

  char part[4];
  // Taking 4 of the 10 bytes leaves 6 waiting, so this receive must lead to exactly one more
  // notification. The 4 bytes go to a local buffer and never enter received, which later holds
  // only the rest.
  ASSERT_EQ(socket_.Receive(part, sizeof part), 4);
  RunLoopFor(100ms);
  EXPECT_EQ(socket_.readable, 2);

  socket_.ReadAll();
  EXPECT_EQ(socket_.received, "456789");
  ASSERT_TRUE(RunLoopUntil([&] { return socket_.closed > 0; }));
  RunLoopFor(50ms);
  EXPECT_EQ(socket_.closed, 1);
  EXPECT_TRUE(socket_.errors.empty()) << "a graceful close is not an error";
}

TEST_F(ConnectedPair, DataModeResumesAfterOnDataAskedToStop) {
  Connect();
  socket_.EnableDataMode();
  // OnData returns this value, and zero asks the socket to stop after the current chunk. The 3000
  // bytes then need three calls of 1024, 1024 and 952 bytes, each started by a new notification.
  socket_.dataAnswer = 0;
  const std::string data = Pattern(3000);
  ASSERT_TRUE(net_test::SendAll(peer_, data));
  ASSERT_TRUE(RunLoopUntil([&] { return socket_.received.size() == data.size(); }));
  EXPECT_EQ(socket_.received, data);
  EXPECT_EQ(socket_.dataCalls, 3) << "one 1024-byte chunk per read notification";
}

TEST_F(ConnectedPair, LargeBufferedSendToASlowReaderArrivesIntact) {
  Connect();
  const std::string data = Pattern(8 << 20);
  EXPECT_EQ(socket_.Send(data.data(), int64_t(data.size())), int64_t(data.size()));
  EXPECT_GT(socket_.PendingSendBytes(), 0) << "the kernel cannot take 8 MB at once";

  std::string arrived;
  std::atomic<bool> done{false};
  // The reader sleeps 1 ms after every 64 reads, so it takes at most 256 KiB between pauses. The 8
  // MiB need at least 2048 reads and thus 32 pauses, which keeps the sender's buffer in use for
  // many rounds of the loop.
  std::thread reader([&] {
    char buffer[4096];
    int reads = 0;
    while (arrived.size() < data.size()) {
      const ssize_t n = recv(peer_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      arrived.append(buffer, size_t(n));
      if (++reads % 64 == 0) std::this_thread::sleep_for(1ms);
    }
    done = true;
  });
  // The slow reader makes this transfer long, so it gets an explicit limit of one minute.
  EXPECT_TRUE(RunLoopUntil([&] { return done.load(); }, std::chrono::seconds(60)));
  reader.join();
  EXPECT_TRUE(arrived == data) << "arrived " << arrived.size() << " of " << data.size();
  EXPECT_EQ(socket_.PendingSendBytes(), 0);
  EXPECT_TRUE(socket_.errors.empty());
}

// Direct sends bypass the buffer; when the kernel is full the caller hears of it through
// OnSendComplete once the socket can take more.
TEST_F(ConnectedPair, BlockedDirectSendIsFollowedBySendComplete) {
  Connect();
  // A send notification may follow the connect by itself. Running the loop first puts it into the
  // baseline, so it cannot pass for the one expected after the blocked send.
  RunLoopFor(20ms);
  const int completesBefore = socket_.sendComplete;
  const std::string chunk = Pattern(65536);
  int64_t sent = 0;
  // Nobody reads and the loop does not run, so the kernel buffers fill until a send fails. A
  // direct send may take only part of the chunk, so the returned counts are added up.
  for (;;) {
    const int64_t n = socket_.Send(chunk.data(), int64_t(chunk.size()), SocketFlags::kDirect);
    if (n == kSocketFailure) break;
    sent += n;
  }
  EXPECT_EQ(socket_.LastError(), kSocketErrorWouldBlock);
  EXPECT_EQ(socket_.sendComplete, completesBefore);
  std::thread reader([&] {
    std::string sink;
    char buffer[65536];
    // Stopping at the exact number of bytes the kernel accepted lets the thread finish although
    // the connection stays open.
    while (int64_t(sink.size()) < sent) {
      const ssize_t n = recv(peer_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      sink.append(buffer, size_t(n));
    }
  });
  EXPECT_TRUE(RunLoopUntil([&] { return socket_.sendComplete > completesBefore; }));
  reader.join();
  EXPECT_TRUE(socket_.errors.empty());
}

// The phase depends on what the socket watches. With read and close events the reset is noticed as
// the loop runs and reported as Close, while a socket watching only connect and write learns of it
// through a send.
struct ResetCase {
  const char* name;
  unsigned mask;
  SocketPhase phase;
};

TEST_F(ConnectedPair, PeerResetIsReportedOnceInsteadOfHanging) {
  const ResetCase cases[] = {
      {"watching reads", SocketEvents::kAll, SocketPhase::Close},
      {"only sending", SocketEvents::kConnect | SocketEvents::kWrite, SocketPhase::Send},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    socket_.Close();
    socket_.errors.clear();
    socket_.connected = 0;
    Connect(c.mask);
    net_test::ResetAndClose(peer_);
    // ResetAndClose has already closed the descriptor, so it must not be closed again by the next
    // TearDown.
    peer_ = -1;
    RunLoopFor(50ms);
    const std::string data = Pattern(100000);
    // A send may be accepted before the failure shows, so several are tried with the loop running
    // between them. If the reset was already reported during the wait above, the body does not run
    // at all.
    for (int i = 0; i < 20 && socket_.errors.empty(); ++i) {
      socket_.Send(data.data(), int64_t(data.size()));
      RunLoopFor(5ms);
    }
    RunLoopFor(50ms);
    ASSERT_EQ(socket_.errors.size(), 1u);
    EXPECT_EQ(socket_.errors[0].first, kSocketErrorConnectionReset);
    EXPECT_EQ(socket_.errors[0].second, c.phase);
    EXPECT_FALSE(socket_.IsOpen());
    EXPECT_EQ(socket_.Send("x", 1), kSocketFailure);
  }
}

TEST_F(ConnectedPair, OutOfBandByteReachesThePeer) {
  for (const int flags : {SocketFlags::kOutOfBand, SocketFlags::kDirect | SocketFlags::kOutOfBand}) {
    SCOPED_TRACE(flags);
    TearDown();
    socket_.Close();
    socket_.connected = 0;
    Connect();
    ASSERT_EQ(socket_.Send("ABOR", 4), 4);
    ASSERT_EQ(socket_.Send("!", 1, flags), 1);
    // Reading with MSG_OOB does not wait for the urgent byte, so poll waits up to five seconds for
    // it first.
    pollfd urgent{peer_, POLLPRI, 0};
    ASSERT_EQ(poll(&urgent, 1, 5000), 1);
    char byte = 0;
    ASSERT_EQ(recv(peer_, &byte, 1, MSG_OOB), 1);
    EXPECT_EQ(byte, '!');
    char normal[8] = {};
    // The four bytes were sent ahead of the urgent one, so they are already there and no wait is
    // needed. The count of 4 also shows that the urgent byte stayed out of the normal stream.
    ASSERT_EQ(recv(peer_, normal, sizeof normal, MSG_DONTWAIT), 4);
    EXPECT_EQ(std::string(normal, 4), "ABOR");
  }
}

TEST_F(ConnectedPair, IncomingOutOfBandIsAnnouncedOnceUntilRead) {
  Connect();
  ASSERT_EQ(send(peer_, "!", 1, MSG_OOB), 1);
  ASSERT_TRUE(RunLoopUntil([&] { return socket_.outOfBand > 0; }));
  // The byte is left unread for this time, so a notification that repeats while it waits would
  // raise the count.
  RunLoopFor(100ms);
  EXPECT_EQ(socket_.outOfBand, 1);
  char byte = 0;
  EXPECT_EQ(socket_.Receive(&byte, 1, SocketFlags::kOutOfBand), 1);
  EXPECT_EQ(byte, '!');
  EXPECT_TRUE(socket_.errors.empty());
}

// A length below zero must never reach the system as a huge size, where a receive would
// write past the caller's buffer and a direct send would read past it.
TEST_F(ConnectedPair, NegativeLengthIsRefused) {
  // The sends come first because a refused one leaves the socket open. The refused receive at the
  // end goes through the error hook and closes the socket, so nothing could follow it.
  Connect();
  socket_.readOnReadable = false;
  for (const int flags : {SocketFlags::kDirect, SocketFlags::kOutOfBand,
                          SocketFlags::kDirect | SocketFlags::kOutOfBand}) {
    SCOPED_TRACE(flags);
    char byte = '!';
    EXPECT_EQ(socket_.Send(&byte, -1, flags), kSocketFailure);
    EXPECT_EQ(socket_.LastError(), kSocketErrorInvalidArgument);
  }
  EXPECT_TRUE(socket_.IsOpen()) << "a refused direct send is only returned";

  ASSERT_TRUE(net_test::SendAll(peer_, "data"));
  ASSERT_TRUE(RunLoopUntil([&] { return socket_.readable > 0; }));
  char buffer[16] = {};
  EXPECT_EQ(socket_.Receive(buffer, -1), 0);
  ASSERT_EQ(socket_.errors.size(), 1u);
  EXPECT_EQ(socket_.errors[0].first, kSocketErrorInvalidArgument);
  EXPECT_EQ(socket_.errors[0].second, SocketPhase::Receive);
  EXPECT_FALSE(socket_.IsOpen());
}

TEST(ClientSocketLifetime, SocketDestroyedInsideItsOwnHookStopsCleanly) {
  for (const bool inOnData : {true, false}) {
    SCOPED_TRACE(inOnData ? "in OnData" : "in OnClosed");
    LoopbackListener listener;
    auto socket = std::make_unique<RecordingSocket>();
    ASSERT_TRUE(socket->Create());
    socket->Connect("127.0.0.1", listener.Port());
    ASSERT_TRUE(RunLoopUntil([&] { return socket->connected > 0; }));
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    socket->EnableDataMode();
    bool destroyed = false;
    // The recording socket calls a copy of this hook, so the callable survives when the socket
    // that stores it is deleted. The flag lives outside the socket because its counters cannot be
    // read afterwards.
    auto destroy = [&] {
      socket.reset();
      destroyed = true;
    };
    if (inOnData) socket->onData = destroy;
    else socket->onClosed = destroy;
    // 5000 bytes make more than one chunk of at most 1024, so in the OnData case the socket
    // disappears while data is still waiting.
    ASSERT_TRUE(net_test::SendAll(peer, Pattern(5000)));
    close(peer);
    ASSERT_TRUE(RunLoopUntil([&] { return destroyed; }));
    // Running on gives leftover events for the deleted socket a chance to fire while the test is
    // still there to notice.
    RunLoopFor(50ms);
  }
}

}  // namespace
