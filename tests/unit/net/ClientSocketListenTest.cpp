/*
 * A listening socket is checked from binding to handing over working connections. The fixture
 * binds to loopback with a system-chosen port and starts listening, and plain client descriptors
 * then connect to that port. Each waiting client leads to OnAccepted through the event loop, and
 * Accept moves the connection into a second socket object. The tests follow one such connection in
 * both directions and check when the notification is given again.
 */
#include "framework/net/SocketErrors.h"
#include "tests/fixtures/LoopbackPorts.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/net/LoopbackPeer.h"
#include "tests/unit/net/RecordingSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using net_test::RecordingSocket;
using testing_support::RunLoopFor;
using testing_support::RunLoopUntil;

namespace {

// What an active-mode data connection does: listen on the control connection's address with
// a port the system picks, then take the one connection the server makes.
class ActiveModeListener : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(listening_.Create(0, SocketType::Stream,
                                  SocketEvents::kRead | SocketEvents::kWrite | SocketEvents::kAccept |
                                      SocketEvents::kConnect,
                                  "127.0.0.1"));
    ASSERT_TRUE(listening_.SetReuseAddress());
    ASSERT_TRUE(listening_.Listen(1));
    // Create asked for port 0, so the real port is known only after binding. It is read back here
    // and kept for the clients.
    const auto local = listening_.LocalAddress();
    ASSERT_TRUE(local);
    EXPECT_EQ(local->address, "127.0.0.1");
    ASSERT_NE(local->port, 0);
    port_ = local->port;
  }
  void TearDown() override {
    for (const int fd : clients_) close(fd);
  }
  int ConnectClient() {
    const int fd = test_servers::ConnectToLoopback("127.0.0.1", port_);
    // Successful descriptors are owned by the fixture and closed in TearDown, so tests must not
    // close them themselves.
    if (fd >= 0) clients_.push_back(fd);
    return fd;
  }

  RecordingSocket listening_;
  uint16_t port_ = 0;
  std::vector<int> clients_;
};

TEST_F(ActiveModeListener, AcceptTellsThePeerAddressAndGivesAWorkingConnection) {
  RecordingSocket connection;
  SocketAddress peer;
  bool took = false;
  // Accepting inside the hook is how a real user of the socket would do it. The result is kept in
  // took because the hook cannot return it to the test.
  listening_.onAccepted = [&] { took = listening_.Accept(connection, &peer); };

  const int client = ConnectClient();
  ASSERT_GE(client, 0);
  ASSERT_TRUE(RunLoopUntil([&] { return listening_.accepted > 0; }));
  ASSERT_TRUE(took) << connection.LastError();
  EXPECT_EQ(peer.address, "127.0.0.1");
  // The port the listener sees as the peer's is the client's own local port, so the two must
  // match.
  EXPECT_EQ(peer.port, net_test::LocalPortOf(client));
  const auto peerAddress = connection.PeerAddress();
  ASSERT_TRUE(peerAddress);
  EXPECT_EQ(peerAddress->port, peer.port);

  // The accepted connection is told once that it can send, then moves data both ways.
  ASSERT_TRUE(RunLoopUntil([&] { return connection.sendComplete > 0; }));
  // The listener was created without close events, while the rest of this test needs reads and the
  // close on the accepted connection, so the full set is selected explicitly.
  ASSERT_TRUE(connection.SelectEvents(SocketEvents::kAll));
  EXPECT_EQ(connection.Send("hello", 5), 5);
  char greeting[5];
  ASSERT_EQ(recv(client, greeting, sizeof greeting, MSG_WAITALL), 5);
  EXPECT_EQ(std::string(greeting, 5), "hello");

  ASSERT_TRUE(net_test::SendAll(client, "world"));
  // Only the sending direction ends, which the connection sees as a graceful close. The descriptor
  // stays valid for TearDown.
  shutdown(client, SHUT_WR);
  ASSERT_TRUE(RunLoopUntil([&] { return connection.closed > 0; }));
  EXPECT_EQ(connection.receivedAtClose, "world");
  EXPECT_TRUE(connection.errors.empty());
  EXPECT_TRUE(listening_.errors.empty());
}

TEST_F(ActiveModeListener, WaitingConnectionIsAnnouncedOnceUntilAccepted) {
  ASSERT_GE(ConnectClient(), 0);
  ASSERT_TRUE(RunLoopUntil([&] { return listening_.accepted > 0; }));
  RunLoopFor(100ms);
  EXPECT_EQ(listening_.accepted, 1) << "nobody accepted: the notification must not repeat";

  // The second client joins while the first is still unaccepted. Taking the first leaves one
  // waiting, and the count can reach two only if that accept enabled the notification again.
  ASSERT_GE(ConnectClient(), 0);
  RecordingSocket first;
  ASSERT_TRUE(listening_.Accept(first));
  ASSERT_TRUE(RunLoopUntil([&] { return listening_.accepted > 1; }))
      << "the accept re-arms the notification for the second connection";
  RecordingSocket second;
  EXPECT_TRUE(listening_.Accept(second));
  RecordingSocket none;
  // Both clients have been taken, so the queue is empty and the call must return at once with the
  // would-block error.
  EXPECT_FALSE(listening_.Accept(none));
  EXPECT_EQ(listening_.LastError(), kSocketErrorWouldBlock);
}

}  // namespace
