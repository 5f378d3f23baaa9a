// The scripted server itself, driven by a plain blocking client: the other tests rely on
// it doing exactly what its script says.

#include "tests/fixtures/LoopbackPorts.h"
#include "tests/fixtures/ScriptedFtpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace test_servers;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The server runs on its own thread; these tests need no event loop.
bool WaitFor(const std::function<bool()>& done) {
  // The steady clock keeps the limit of 20 seconds independent of changes to the system time. The
  // condition is tested before the clock, so one that already holds returns without sleeping.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Owns one blocking socket and closes it on destruction, so an object is used in place and not
// copied. Reads have no time limit here: the script must send or close whatever a test waits for.
class Client {
 public:
  explicit Client(uint16_t port) : fd_(ConnectToLoopback("127.0.0.1", port)) {}
  ~Client() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Connected() const { return fd_ >= 0; }
  void SendLine(const std::string& line) {
    const std::string text = line + "\r\n";
    // MSG_NOSIGNAL makes a write to a closed connection return an error, which the check reports,
    // instead of raising SIGPIPE and ending the whole test program.
    ASSERT_EQ(::send(fd_, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
  }
  // Reads until `count` line ends arrived or the connection ended.
  std::string ReadLines(int count) {
    std::string text;
    char c;
    // Reading one byte at a time leaves everything after the last wanted line end in the socket
    // for the next read. If the connection ends early, the partial text is returned.
    while (count > 0 && ::recv(fd_, &c, 1, 0) == 1) {
      text += c;
      if (c == '\n') --count;
    }
    return text;
  }
  // Reads everything until the peer closes; false when the connection was reset.
  bool ReadToEnd(std::string& text) {
    char buffer[256];
    for (;;) {
      // Zero means the peer closed in an orderly way, while a negative result is an error such as
      // a reset. Text received before either stays in the caller's string.
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n == 0) return true;
      if (n < 0) return false;
      text.append(buffer, static_cast<size_t>(n));
    }
  }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

TEST(ScriptedServer, FollowsItsScriptAndRecordsTheClientsLines) {
  // Reply adds the line end itself, while Send passes its bytes as given, so the two Send steps
  // arrive as the single line "331 more".
  ScriptedFtpServer server({Reply("220 hi"), Expect("USER a"), Send("331 "), Send("more\r\n"), ExpectPrefix("PASS "),
                            Reply("230 ok"), Close()});
  Client client(server.Port());
  ASSERT_TRUE(client.Connected());
  EXPECT_EQ(client.ReadLines(1), "220 hi\r\n");
  client.SendLine("USER a");
  EXPECT_EQ(client.ReadLines(1), "331 more\r\n");
  client.SendLine("PASS anything");
  std::string rest;
  EXPECT_TRUE(client.ReadToEnd(rest));
  EXPECT_EQ(rest, "230 ok\r\n");
  // The client can see the close before the server's thread has finished its script, so the
  // records are read only after Finished.
  ASSERT_TRUE(WaitFor([&] { return server.Finished(); }));
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_THAT(server.ReceivedLines(), ElementsAre("USER a", "PASS anything"));
}

TEST(ScriptedServer, AnUnexpectedLineStopsTheScriptWithAFailure) {
  ScriptedFtpServer server({Expect("USER a"), Reply("never sent")});
  Client client(server.Port());
  client.SendLine("USER b");
  ASSERT_TRUE(WaitFor([&] { return server.Finished(); }));
  // This has to be an ASSERT, since the next line indexes the first failure.
  ASSERT_FALSE(server.Failures().empty());
  EXPECT_THAT(server.Failures()[0], ::testing::HasSubstr("got \"USER b\""));
}

TEST(ScriptedServer, ResetAbortsTheConnection) {
  ScriptedFtpServer server({Expect("NOOP"), Reset()});
  Client client(server.Port());
  client.SendLine("NOOP");
  std::string text;
  // Only a receive error gives false, which tells Reset apart from the orderly end that Close
  // produces.
  EXPECT_FALSE(client.ReadToEnd(text));
}

TEST(ScriptedServer, PassiveDataConnectionsAndActiveOnes) {
  // OpenPassive stands before the 227 reply because {pasv} is filled in with the address and port
  // of the data listener.
  ScriptedFtpServer server({OpenPassive(), Reply("227 Entering Passive Mode ({pasv})"), AcceptData(),
                            SendData("listing bytes"), CloseData(), ExpectPrefix("PORT "), ConnectData(),
                            ReceiveData(), Reply("226 done")});
  Client control(server.Port());
  const std::string pasv = control.ReadLines(1);
  int h1, h2, h3, h4, p1, p2;
  // The test stops unless all six numbers were read, as the variables have no values otherwise.
  ASSERT_EQ(std::sscanf(pasv.c_str(), "227 Entering Passive Mode (%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1, &p2), 6)
      << pasv;
  EXPECT_EQ(h1, 127);
  {
    // The port is sent as two bytes, high one first: 195,80 means 195 * 256 + 80 = 50000. The
    // block closes this data connection before the active transfer begins.
    Client data(static_cast<uint16_t>(p1 * 256 + p2));
    std::string received;
    EXPECT_TRUE(data.ReadToEnd(received));
    EXPECT_EQ(received, "listing bytes");
  }
  uint16_t activePort = 0;
  // The listener must exist before PORT is sent, because the server's next step is to connect to
  // it.
  const int listener = ListenOnLoopback(activePort);
  ASSERT_GE(listener, 0);
  // The reverse split: port 50000 gives 50000 >> 8 = 195 and 50000 & 0xFF = 80.
  control.SendLine("PORT 127,0,0,1," + std::to_string(activePort >> 8) + "," + std::to_string(activePort & 0xFF));
  const int data = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(data, 0);
  ASSERT_EQ(::send(data, "upload", 6, MSG_NOSIGNAL), 6);
  ::close(data);
  ::close(listener);
  EXPECT_EQ(control.ReadLines(1), "226 done\r\n");
  ASSERT_TRUE(WaitFor([&] { return server.Finished(); }));
  EXPECT_THAT(server.Failures(), IsEmpty());
  EXPECT_EQ(server.ReceivedData(), "upload");
}

TEST(ScriptedServer, AcceptNextTakesAFurtherConnection) {
  // After AcceptNext the replies go to the newer connection. The first client is still open at
  // that point, and Connections counts both.
  ScriptedFtpServer server({Reply("220 first"), AcceptNext(), Reply("220 second")});
  Client first(server.Port());
  EXPECT_EQ(first.ReadLines(1), "220 first\r\n");
  Client second(server.Port());
  EXPECT_EQ(second.ReadLines(1), "220 second\r\n");
  ASSERT_TRUE(WaitFor([&] { return server.Finished(); }));
  EXPECT_EQ(server.Connections(), 2);
}

}  // namespace
