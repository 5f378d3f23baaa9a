// What real servers never do, or never do on cue: reply orders, reply forms, addresses
// that are not the server's, slow readers.

#include "ftp/engine/transfer/ListCommand.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/LoopHelpers.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace transfer_tests {
namespace {

using namespace test_servers;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Script = std::vector<ScriptStep>;

// Takes the first script by value, so shared pieces such as Passive() or a case's ending can be
// joined without being changed. A braced list cannot be an operand, which is why the tests spell
// out Script{...} between the pluses.
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The 230 follows USER directly, so the client must not send PASS; if it did, that line would not
// match the script's next step.
Script Login() { return {Reply("220 ready"), Expect("USER anonymous"), Reply("230 in")}; }
Script Goodbye() { return {Expect("QUIT"), Reply("221 Goodbye."), Close()}; }
// The listening port has to be opened before the reply, because {pasv} in the text stands for its
// address. AcceptData then takes the client's connection before the script goes on to the transfer
// command.
Script Passive() { return {Expect("PASV"), OpenPassive(), Reply("227 Entering Passive Mode ({pasv})."), AcceptData()}; }

// Runs the client against a server that follows a fixed list of steps. A line other than the
// expected one is noted as a failure, so the script checks the commands and their order as much as
// the test's own expectations do. Tests with several cases make a session and a server per case
// instead of using the member.
class ScriptedTransfer : public ::testing::Test {
 protected:
  void Connect(ScriptedFtpServer& server) {
    ASSERT_NE(server.Port(), 0);
    ASSERT_TRUE(session_.Login(server.Port())) << session_.log.Text();
  }
  // The disconnect must come first, since the script's Goodbye waits for QUIT. The loop is run
  // until the server has worked through its steps, and only then is its list of failures complete.
  void Finish(ScriptedFtpServer& server) {
    session_.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << session_.log.Text();
  }
  int Retrieve(const std::string& remote, int32_t cookie) { return Retrieve(session_, remote, cookie); }
  // Static and given the session, so that tests which make a new session for each case can use it
  // too. The local name is left to the engine.
  static int Retrieve(TransferSession& session, const std::string& remote, int32_t cookie) {
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of({remote});
    request.cookie = cookie;
    return transfer::Retrieve(session.engine, std::move(request));
  }

  TransferSession session_;
};

// ---- 226 and the data connection's close, in either order ----

struct EndingCase {
  const char* name;
  Script ending;
};

// The 150 ms pauses make sure that the client sees the two events apart and in the given order. In
// the third case nothing separates them, so they may reach the client in one turn of the loop.
const EndingCase kEndings[] = {
    {"226_then_close", {Reply("226 done"), Pause(150ms), CloseData()}},
    {"close_then_226", {CloseData(), Pause(150ms), Reply("226 done")}},
    {"together", {CloseData(), Reply("226 done")}},
};

// One finished file is the proof of a single ending: acting on the 226 and again on the close
// would record two.
TEST_F(ScriptedTransfer, RetrieveEndsOnceWhicheverComesFirst) {
  for (const auto& c : kEndings) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
                             Script{Expect("RETR file.txt"), Reply("150 here it comes (11 bytes)"),
                                    SendData("hello "), SendData("world")} +
                             c.ending + Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of({"file.txt"});
    request.cookie = 1;
    transfer::Retrieve(session.engine, std::move(request));
    EXPECT_TRUE(session.Succeeded(1)) << session.log.Text();
    EXPECT_EQ(ReadFile(session.LocalPath("file.txt")), "hello world");
    EXPECT_EQ(session.owner.filesDone.size(), 1u);
    ASSERT_FALSE(session.owner.progress.empty());
    // "hello " and "world" make 6 + 5 = 11 bytes, the number the 150 reply announces, so counted
    // and expected size must agree.
    EXPECT_EQ(session.owner.progress.back().bytesSoFar, 11);
    EXPECT_EQ(session.owner.progress.back().expectedSize, 11);
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty());
  }
}

TEST_F(ScriptedTransfer, ListingEndsOnceWhicheverComesFirst) {
  for (const auto& c : kEndings) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    // No TYPE step stands before the LIST, and with no folder given the bare command is expected,
    // so either an extra TYPE or a change of folder would break the script.
    ScriptedFtpServer server(Login() + Passive() +
                             Script{Expect("LIST"), Reply("150 listing"), SendData("a\r\nb\r\n")} + c.ending +
                             Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    session.engine.ListFolder(std::nullopt, 2);
    EXPECT_TRUE(session.Succeeded(2)) << session.log.Text();
    EXPECT_EQ(session.owner.listing, "a\r\nb\r\n");
    EXPECT_EQ(session.owner.listingFlags.back(), kListingEndAfterData);
    // back() alone would miss an end reported twice, so the end flags are counted as well.
    EXPECT_EQ(std::count(session.owner.listingFlags.begin(), session.owner.listingFlags.end(), kListingEndAfterData), 1);
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty());
  }
}

// ---- A login refused for good ----

// What was queued behind the login ends as failed and never reaches the server, which may be
// lax enough to serve a file to a client it did not let in; the error left standing is the
// login's.
TEST_F(ScriptedTransfer, ARefusedLoginFailsTheTransferQueuedBehindIt) {
  // The refusal can come in answer to the user name or to the password. WaitForClose ends both
  // scripts because the client is expected to hang up without being asked for more.
  const struct {
    const char* name;
    Script script;
  } cases[] = {
      {"530_to_user", {Reply("220 ready"), Expect("USER alice"), Reply("530 Login incorrect."), WaitForClose()}},
      {"530_to_pass",
       {Reply("220 ready"), Expect("USER alice"), Reply("331 password"), Expect("PASS wrong"),
        Reply("530 Login incorrect."), WaitForClose()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    WriteFile(session.LocalPath("f"), "old");
    ScriptedFtpServer server(c.script);
    session.owner.site.hostName = "127.0.0.1";
    session.owner.site.port = server.Port();
    session.owner.site.anonymous = false;
    session.owner.site.userName = "alice";
    session.owner.site.password = "wrong";
    // The retrieve is requested right after this call, without running the loop until the login is
    // over, so it is still waiting in the queue when the 530 arrives.
    session.engine.OpenSite(false, false, kNoCookie);
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of({"f"});
    request.cookie = 19;
    transfer::Retrieve(session.engine, std::move(request));
    // Called for its waiting, with a limit of five seconds. The next line judges the outcome,
    // because an empty optional there means that the command never ended, which a plain false
    // would not tell.
    session.Succeeded(19, 5s);
    EXPECT_EQ(session.owner.FailedFor(19), std::optional<bool>(true)) << session.log.Text();
    EXPECT_THAT(session.log.LinesIn(LogCategory::Error), ElementsAre("530 Login incorrect."));
    EXPECT_EQ(ReadFile(session.LocalPath("f")), "old");
    session.engine.Reset(true);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty());
    const auto lines = server.ReceivedLines();
    // Counts the lines starting with USER or PASS and compares with the number of lines received,
    // so a PASV, TYPE or RETR that slipped out behind the login makes the two differ.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("USER", 0) == 0 || l.rfind("PASS", 0) == 0; }),
              static_cast<long>(lines.size())) << "only the login went out";
  }
}

// ---- Passive reply forms, served by a data peer of the test's own ----

// Accepts one data connection on 127.0.0.1, sends `payload` and closes.
class DataPeer {
 public:
  // The port is left at 0 for the bind, so the system picks a free one, and getsockname reads it
  // back into `address`. The socket is listening before the thread starts, so a client may connect
  // as soon as the constructor has returned.
  explicit DataPeer(std::string payload) : payload_(std::move(payload)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, once the listener and the port are set, since the thread uses the object's
    // members from its first moment.
    thread_ = std::thread([this] {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      ::send(connection, payload_.data(), payload_.size(), MSG_NOSIGNAL);
      ::close(connection);
      served_ = true;
    });
  }
  // Shutting the listener down wakes a thread that still waits in accept, so the join returns even
  // if nobody connected. The descriptor is closed after the join, when the thread can no longer be
  // using it.
  ~DataPeer() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  uint16_t Port() const { return port_; }
  bool Served() const { return served_; }

 private:
  std::string payload_;
  int listener_ = -1;
  uint16_t port_ = 0;
  // Written by the peer's thread and read by the test's, hence atomic.
  std::atomic<bool> served_{false};
  // Declared last so that the members its function uses are constructed before it.
  std::thread thread_;
};

TEST_F(ScriptedTransfer, EveryPassiveReplyFormReachesTheServersAddress) {
  // The reply is `before`, the numbers (or, for 229, the port alone), then `after`.
  struct FormCase {
    const char* name;
    const char* before;
    const char* host;  // none: the 229 form
    const char* after;
    // True when the reply names a host other than the server's own; the log then has to mention
    // the address that was set aside.
    bool replaced;
  };
  const FormCase cases[] = {
      {"parenthesised", "227 Entering Passive Mode (", "127,0,0,1", ").", false},
      {"bare", "227 Entering Passive Mode ", "127,0,0,1", "", false},
      {"text_after", "227 Entering Passive Mode (", "127,0,0,1", ") for 60 s", false},
      {"equals", "227 =", "127,0,0,1", "", false},
      {"other_host", "227 Entering Passive Mode (", "10,9,8,7", ").", true},
      {"extended", "229 Entering Extended Passive Mode (|||", nullptr, "|)", false},
  };
  // The 227 forms carry the port as two bytes, high one first: port 50000 is written 195,80, as
  // 195 * 256 + 80 = 50000. The 229 form carries the number as it is.
  auto replyFor = [](const FormCase& c, uint16_t port) {
    const std::string numbers = c.host == nullptr ? std::to_string(port)
                                                  : std::string(c.host) + "," + std::to_string(port >> 8) +
                                                        "," + std::to_string(port & 0xFF);
    return c.before + numbers + c.after;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataPeer peer("listing line\r\n");
    TransferSession session;
    // The script has no data steps: the connection goes to `peer`, whose port stands in the reply.
    // Reaching it is therefore proof that the port was read correctly from this form of the text.
    ScriptedFtpServer server(Login() + Script{Expect("PASV"), Reply(replyFor(c, peer.Port())), Expect("LIST"),
                                              Reply("150 listing"), Pause(100ms), Reply("226 done")} +
                             Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    session.engine.ListFolder(std::nullopt, 3);
    EXPECT_TRUE(session.Succeeded(3)) << session.log.Text();
    EXPECT_TRUE(peer.Served());
    EXPECT_EQ(session.owner.listing, "listing line\r\n");
    const std::string log = session.log.Text();
    EXPECT_THAT(log, HasSubstr("Connecting to 127.0.0.1, port: " + std::to_string(peer.Port())));
    EXPECT_EQ(log.find("10.9.8.7") != std::string::npos, c.replaced) << log;
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty());
  }
}

TEST_F(ScriptedTransfer, UnusablePassiveReplyFailsTheListing) {
  // The reply has five numbers where six are needed, so half of the port is missing. The script
  // goes straight on to QUIT, which means that no LIST may be sent after such a reply.
  ScriptedFtpServer server(Login() + Script{Expect("PASV"), Reply("227 Entering Passive Mode (127,0,0,1,4)")} +
                           Goodbye());
  Connect(server);
  session_.engine.ListFolder(std::nullopt, 4);
  EXPECT_TRUE(session_.Failed(4));
  // Nothing was listed, so not even the end of an empty listing may be reported; the owner would
  // take that for a folder without files.
  EXPECT_THAT(session_.owner.listingFlags, IsEmpty());
  Finish(server);
}

// ---- Active mode: only the server may connect ----

// Waits for the client's PORT line, then connects to that port from 127.0.0.2, offers bytes
// of its own and notes whether the client turned it away.
std::thread ConnectFromAnotherAddress(const ScriptedFtpServer& server, std::atomic<bool>& refused) {
  // The thread keeps references to both arguments, so the caller has to join it before either goes
  // out of scope.
  return std::thread([&server, &refused] {
    uint16_t port = 0;
    // Looks every 5 ms, 400 times at most, which gives the client about two seconds to send its
    // PORT line.
    for (int i = 0; i < 400 && port == 0; ++i) {
      for (const auto& line : server.ReceivedLines()) {
        int h1, h2, h3, h4, p1, p2;
        if (std::sscanf(line.c_str(), "PORT %d,%d,%d,%d,%d,%d", &h1, &h2, &h3, &h4, &p1, &p2) == 6) {
          // PORT gives the port as two bytes, so 195,80 means 195 * 256 + 80 = 50000. Only a line
          // from which six numbers were read counts.
          port = static_cast<uint16_t>(p1 * 256 + p2);
        }
      }
      std::this_thread::sleep_for(5ms);
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000002);
    ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
      ::send(fd, "forged", 6, MSG_NOSIGNAL);
      char byte;
      timeval limit{5, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      refused = ::recv(fd, &byte, 1, 0) <= 0;
    }
    ::close(fd);
  });
}

// Passive first; a server that does not know it gets active connections, asked once.
TEST_F(ScriptedTransfer, APassiveModeRefusalFallsBackToActiveForTheSession) {
  // In active mode the server connects to the client, so ConnectData stands after the LIST and its
  // 150, in the place where Passive() would have had the client connect first.
  const Script activeListing = {ExpectPrefix("PORT 127,0,0,1,"), Reply("200 PORT ok"), Expect("LIST"),
                                Reply("150 go"), ConnectData(), SendData("x\r\n"), CloseData(), Reply("226 done")};
  // PASV is expected once although two listings follow. If the client tried passive mode again for
  // the second, the script would receive PASV where it expects PORT.
  ScriptedFtpServer server(Login() + Script{Expect("PASV"), Reply("502 Command not implemented.")} + activeListing +
                           activeListing + Goodbye());
  Connect(server);
  session_.engine.ListFolder(std::nullopt, 1);
  EXPECT_TRUE(session_.Succeeded(1)) << session_.log.Text();
  session_.engine.ListFolder(std::nullopt, 2);
  EXPECT_TRUE(session_.Succeeded(2)) << session_.log.Text();
  EXPECT_NE(session_.log.Text().find("refuses passive mode; using active mode"), std::string::npos);
  Finish(server);
}

TEST_F(ScriptedTransfer, ActiveModeRefusesADataConnectionFromAnotherAddress) {
  session_.owner.site.passiveMode = false;
  // The 400 ms pause before the server's own connection leaves the other one time to arrive first,
  // so the client has to turn it away and still go on listening for the real one.
  ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok"), ExpectPrefix("PORT 127,0,0,1,"),
                                            Reply("200 PORT ok"), Expect("RETR secret"), Reply("150 go"),
                                            Pause(400ms), ConnectData(), SendData("genuine"), CloseData(),
                                            Reply("226 done")} +
                           Goodbye());
  Connect(server);
  std::atomic<bool> intruderRefused{false};
  // Started before the retrieve, as it watches for the PORT line that the retrieve will cause.
  std::thread intruder = ConnectFromAnotherAddress(server, intruderRefused);
  Retrieve("secret", 5);
  EXPECT_TRUE(session_.Succeeded(5)) << session_.log.Text();
  // Joined before its result is read and before the server it watches is finished with.
  intruder.join();
  EXPECT_TRUE(intruderRefused);
  // The other side offered "forged"; a file with just "genuine" shows that none of those bytes
  // were taken.
  EXPECT_EQ(ReadFile(session_.LocalPath("secret")), "genuine");
  EXPECT_THAT(session_.log.Text(), HasSubstr("Refused a data connection from 127.0.0.2"));
  Finish(server);
}

// By the time the client reads the 226, a connection the server made waits in the
// listener's queue; with none there, waiting on would never end.
TEST_F(ScriptedTransfer, ActiveModeEndsAt226WithTheConnectionTheServerMadeOrFails) {
  // In the first case the connection is made and closed before the 226 goes out, so the client may
  // read the reply first and must still fetch the waiting data. In the other two the server never
  // connects, and the 226 alone must not pass for success.
  const struct {
    const char* name;
    bool stranger;
    Script afterRetr;
    bool succeeds;
  } cases[] = {
      {"connected_just_before_226", false,
       {Reply("150 go"), ConnectData(), SendData("genuine"), CloseData(), Reply("226 done")}, true},
      {"no_connection", false, {Reply("150 go"), Reply("226 done")}, false},
      {"only_a_stranger_connected", true, {Reply("150 go"), Pause(400ms), Reply("226 done")}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    session.owner.site.passiveMode = false;
    WriteFile(session.LocalPath("f"), "old");
    ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok"), ExpectPrefix("PORT 127,0,0,1,"),
                                              Reply("200 PORT ok"), Expect("RETR f")} +
                             c.afterRetr + Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    std::atomic<bool> strangerRefused{false};
    // Without a stranger this is an empty thread object, which is not joinable; hence the check
    // before the join further down.
    std::thread stranger = c.stranger ? ConnectFromAnotherAddress(server, strangerRefused) : std::thread();
    Retrieve(session, "f", 20);
    // The limit of five seconds matters here: a client that went on waiting for the connection
    // would otherwise hold the test up. The outcome itself is read on the next line.
    session.Succeeded(20, 5s);
    EXPECT_EQ(session.owner.FailedFor(20), std::optional<bool>(!c.succeeds)) << session.log.Text();
    EXPECT_EQ(ReadFile(session.LocalPath("f")), c.succeeds ? "genuine" : "old");
    EXPECT_THAT(session.LocalNames(), ElementsAre("f"));
    if (!c.succeeds) {
      EXPECT_THAT(session.log.LinesIn(LogCategory::Error), ::testing::Contains("the server opened no data connection"));
    }
    if (stranger.joinable()) stranger.join();
    // Without a stranger the flag keeps its initial false, so one comparison serves the three
    // cases.
    EXPECT_EQ(strangerRefused.load(), c.stranger);
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << session.log.Text();
  }
}

// Some servers connect in active mode as soon as they get PORT. Until the server has taken
// STOR nothing may go over that connection, not even its close: a server that sees the end
// of the data before STOR stores nothing, or waits for a data connection that never comes.
TEST_F(ScriptedTransfer, ActiveStoreWaitsForTheServerBeforeUsingAnEarlyConnection) {
  // With empty content the only thing that could go out too early is the close of the connection;
  // with 70000 bytes it is the data itself. Both have to wait for the server.
  for (const std::string& content : {std::string(), MixedBytes(70000)}) {
    SCOPED_TRACE(content.size());
    TransferSession session;
    session.owner.site.passiveMode = false;
    WriteFile(session.LocalPath("up"), content);
    // The server connects before it has even answered PORT. ExpectDataUntouched stands after STOR
    // and before the 150, so it notices bytes or a close that were sent ahead of the server's
    // go-ahead.
    ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok"), ExpectPrefix("PORT 127,0,0,1,"),
                                              ConnectData(),
                                              // Room for a client that does not wait to go wrong.
                                              Pause(100ms), Reply("200 PORT ok"), Expect("STOR up"),
                                              ExpectDataUntouched(), Reply("150 go"), ReceiveData(),
                                              Reply("226 stored"), Expect("PWD"), Reply("257 \"/\"")} +
                             Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    transfer::Store(session.engine, CNameList::Of({session.LocalPath("up")}), std::nullopt, false, 18, 1);
    EXPECT_TRUE(session.Succeeded(18)) << session.log.Text();
    // After the store the client still sends a PWD. Running until no command is left lets that
    // exchange finish before the disconnect; QUIT would otherwise arrive where the script expects
    // PWD.
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return session.engine.Current() == nullptr; }));
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << session.log.Text();
    EXPECT_TRUE(server.ReceivedData() == content) << "the server received other bytes";
  }
}

// ---- A reader slower than the sender ----

TEST_F(ScriptedTransfer, SendResumesWhereTheSocketStoppedTakingData) {
  // 24 MiB is meant to be more than the socket buffers take while the server pauses for 400 ms
  // before reading. The client then has to stop in the middle of a block and later go on from
  // exactly that byte.
  const std::string content = MixedBytes(24 * 1024 * 1024 + 5);
  WriteFile(session_.LocalPath("up.bin"), content);
  ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
                           Script{Expect("STOR up.bin"), Reply("150 go"), Pause(400ms), ReceiveData(),
                                  Reply("226 stored")} +
                           Script{Expect("PWD"), Reply("257 \"/\"")} + Goodbye());
  Connect(server);
  transfer::Store(session_.engine, CNameList::Of({session_.LocalPath("up.bin")}), std::nullopt, false, 6, 1);
  EXPECT_TRUE(session_.Succeeded(6)) << session_.log.Text();
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return session_.engine.Current() == nullptr; }));
  const std::string received = server.ReceivedData();
  // The length is compared separately because it gives a readable number when bytes were lost or
  // sent twice; the comparison of the contents reports only that they differ.
  EXPECT_EQ(received.size(), content.size());
  EXPECT_TRUE(received == content) << "the server received other bytes";
  ASSERT_EQ(session_.owner.filesDone.size(), 1u);
  EXPECT_FALSE(session_.owner.filesDone[0].retrieved);
  Finish(server);
}

// ---- Replies that end a transfer with an error ----

TEST_F(ScriptedTransfer, FailureRepliesEndTheCommandAndKeepTheLocalFile) {
  struct FailureCase {
    const char* name;
    Script afterRetr;
  };
  // The error reply comes before the data connection's close in the first case and after it in the
  // other two. Some data has arrived in each, so there is a partial file to be thrown away.
  const FailureCase cases[] = {
      {"426_cut_off", {Reply("150 go"), SendData("partial"), Reply("426 connection lost"), CloseData()}},
      {"451_local_error", {Reply("150 go"), SendData("partial"), CloseData(), Reply("451 disk trouble")}},
      {"closed_without_226", {Reply("150 go"), SendData("partial"), CloseData(), Reply("500 what")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    WriteFile(session.LocalPath("f"), "old");
    ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
                             Script{Expect("RETR f")} + c.afterRetr + Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of({"f"});
    request.cookie = 7;
    transfer::Retrieve(session.engine, std::move(request));
    EXPECT_TRUE(session.Failed(7)) << session.log.Text();
    EXPECT_THAT(session.owner.filesDone, IsEmpty());
    EXPECT_EQ(ReadFile(session.LocalPath("f")), "old");
    // Only the old file may be there: a leftover of the partial download under another name would
    // show up here.
    EXPECT_THAT(session.LocalNames(), ElementsAre("f"));
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
  }
}

// A binary file must arrive with the size the server announced; an ASCII file's count
// changes with its line ends, so it is not held to it.
TEST_F(ScriptedTransfer, AFileOfAnotherSizeThanAnnouncedFailsAndKeepsTheOldFile) {
  // The size is taken from the text of the 150 reply, so each case sets that text against the data
  // really sent. In "binary_short" 500 bytes come where 1000000 were announced; in
  // "ascii_other_count" 6 bytes come where 12 were, and the file is still accepted.
  const struct {
    const char* name;
    int type;  // 0 ASCII, 1 binary
    const char* reply150;
    std::string data;
    bool succeeds;
  } cases[] = {
      {"binary_short", 1, "150 Opening BINARY mode data connection for f (1000000 bytes).", std::string(500, 'x'), false},
      {"binary_long", 1, "150 Opening BINARY mode data connection for f (10 bytes).", std::string(20, 'x'), false},
      {"binary_exact", 1, "150 Opening BINARY mode data connection for f (20 bytes).", std::string(20, 'x'), true},
      {"binary_unannounced", 1, "150 go", std::string(20, 'x'), true},
      {"ascii_other_count", 0, "150 Opening ASCII mode data connection for f (12 bytes).", "a\r\nb\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    WriteFile(session.LocalPath("f"), "old");
    ScriptedFtpServer server(Login() + Script{Expect(c.type == 1 ? "TYPE I" : "TYPE A"), Reply("200 ok")} + Passive() +
                             Script{Expect("RETR f"), Reply(c.reply150), SendData(c.data), CloseData(),
                                    Reply("226 done")} +
                             Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of({"f"});
    request.cookie = 21;
    request.type = c.type;
    transfer::Retrieve(session.engine, std::move(request));
    // Used to wait for the end; whether success or failure was right depends on the case and is
    // checked on the next line.
    session.Succeeded(21);
    EXPECT_EQ(session.owner.FailedFor(21), std::optional<bool>(!c.succeeds)) << session.log.Text();
    EXPECT_EQ(session.owner.filesDone.size(), c.succeeds ? 1u : 0u);
    if (c.succeeds) {
      // Checks just that the old content was replaced, since the ASCII case ends up with other
      // line ends than the data that was sent.
      EXPECT_NE(ReadFile(session.LocalPath("f")), "old");
    } else {
      EXPECT_EQ(ReadFile(session.LocalPath("f")), "old");
    }
    EXPECT_THAT(session.LocalNames(), ElementsAre("f"));
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << session.log.Text();
  }
}

// 250 is the other reply that ends a retrieve or a send well.
TEST_F(ScriptedTransfer, A250EndsATransferLikeA226) {
  for (const bool store : {false, true}) {
    SCOPED_TRACE(store ? "store" : "retrieve");
    TransferSession session;
    WriteFile(session.LocalPath("up"), "sent bytes");
    // The store needs the extra PWD exchange after its final reply, which the retrieve does not
    // have. The parts before and after are the same for both.
    const Script transfer = store ? Script{Expect("STOR up"), Reply("150 go"), ReceiveData(), Reply("250 stored"),
                                           Expect("PWD"), Reply("257 \"/\"")}
                                  : Script{Expect("RETR f"), Reply("150 go"), SendData("received bytes"),
                                           CloseData(), Reply("250 done")};
    ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() + transfer + Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    if (store) {
      transfer::Store(session.engine, CNameList::Of({session.LocalPath("up")}), std::nullopt, false, 22, 1);
    } else {
      Retrieve(session, "f", 22);
    }
    EXPECT_TRUE(session.Succeeded(22)) << session.log.Text();
    ASSERT_EQ(session.owner.filesDone.size(), 1u);
    if (store) {
      // Lets the PWD that follows the store finish, so that the disconnect does not cut in before
      // it.
      EXPECT_TRUE(testing_support::RunLoopUntil([&] { return session.engine.Current() == nullptr; }));
      EXPECT_EQ(server.ReceivedData(), "sent bytes");
    } else {
      EXPECT_EQ(ReadFile(session.LocalPath("f")), "received bytes");
    }
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << session.log.Text();
  }
}

// ---- Waits that only the user's cancel can end ----

// The server stops talking in the middle of a retrieve; cancelling then sends ABOR and the
// command ends on the abort's answer, so the next request gets its own replies.
TEST_F(ScriptedTransfer, CancelEndsATransferTheServerLeftHanging) {
  struct HangCase {
    const char* name;
    bool passive;
    Script untilSilence;  // after TYPE I and its 200
    Script abortAnswer;
  };
  // The answers differ on purpose. The first server has nothing left to abort and sends one reply,
  // 225; the second ends the transfer with 426 and then answers the ABOR with 226. The client has
  // to take the right number of replies in both.
  const HangCase cases[] = {
      {"data_closed_without_reply", true,
       Passive() + Script{Expect("RETR f"), Reply("150 go"), SendData("partial"), CloseData()},
       {Reply("225 no transfer to abort")}},
      {"active_never_connects", false,
       {ExpectPrefix("PORT 127,0,0,1,"), Reply("200 PORT ok"), Expect("RETR f"), Reply("150 go")},
       {Reply("426 no data connection"), Reply("226 aborted")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    session.owner.site.passiveMode = c.passive;
    WriteFile(session.LocalPath("f"), "old");
    // The literal before ABOR is split because a hex escape takes in as many hex digits as follow:
    // written in one piece, the A and B would become part of \xFF. The SITE step after the abort
    // is there to show whose replies the next command gets.
    ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + c.untilSilence +
                             Script{Expect("\xFF\xF4\xFF" "ABOR")} + c.abortAnswer + Script{Expect("SITE IDLE 60"), Reply("200 idle set")} + Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of({"f"});
    request.cookie = 12;
    transfer::Retrieve(session.engine, std::move(request));
    // Cancelling must wait until the server has received RETR, or the abort would interrupt an
    // earlier step and the script would not match.
    ASSERT_TRUE(testing_support::RunLoopUntil([&] {
      const auto lines = server.ReceivedLines();
      return !lines.empty() && lines.back() == "RETR f";
    }));
    // Gives the server's last steps time to reach the client. The command must then still be
    // running, which shows that neither silence nor a closed data connection ended it.
    testing_support::RunLoopFor(300ms);
    ASSERT_NE(session.engine.Current(), nullptr);
    session.engine.CancelGroup(session.engine.Current()->GroupId());
    EXPECT_TRUE(session.Failed(12)) << session.log.Text();
    EXPECT_THAT(session.owner.filesDone, IsEmpty());
    EXPECT_EQ(ReadFile(session.LocalPath("f")), "old");
    EXPECT_THAT(session.LocalNames(), ElementsAre("f"));
    // If a reply to the abort had been left unread, this command would take it for its own and the
    // replies would be out of step from here on.
    session.engine.SiteCommand("IDLE 60", false, 13);
    EXPECT_TRUE(session.Succeeded(13)) << session.log.Text();
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << session.log.Text();
  }
}

// ---- The local side fails before any data moved ----

// A local file that cannot be made or read ends the command before the transfer command
// goes out, so no reply of it is left to be taken for the next request's.
TEST_F(ScriptedTransfer, LocalFileFailureEndsTheCommandWithNoReplyOutstanding) {
  struct LocalCase {
    const char* name;
    bool passive;
    bool store;
    Script afterFailure;
    // Cases that leave out the last members get this name in a folder that does not exist, and
    // false for the flag below.
    std::string localName = "no-such-folder/f";
    // The name is refused before the server is asked for anything.
    bool refusedFirst = false;
  };
  // Longer than a file system allows a name to be.
  const std::string tooLong(300, 'n');
  // No case has a RETR or STOR step, so a transfer command sent in spite of the local failure
  // counts as a failure of the script. The stores are followed by a PWD even though they failed.
  const LocalCase cases[] = {
      {"retrieve_active", false, false, {}},
      {"retrieve_passive", true, false, {}},
      {"store_active", false, true, {Expect("PWD"), Reply("257 \"/\"")}},
      {"store_passive", true, true, {Expect("PWD"), Reply("257 \"/\"")}},
      {"retrieve_name_too_long_active", false, false, {}, tooLong, true},
      {"retrieve_name_too_long_passive", true, false, {}, tooLong, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    session.owner.site.passiveMode = c.passive;
    const Script connection = c.passive ? Passive() : Script{ExpectPrefix("PORT 127,0,0,1,"), Reply("200 PORT ok")};
    // A name that can be refused at once leads straight from the login to the SITE command.
    // Otherwise the type is set and the connection prepared before the local file is opened. The
    // plus binds tighter than the conditional, so `connection` belongs to the second branch alone.
    const Script transfer = c.refusedFirst ? Script{} : Script{Expect("TYPE I"), Reply("200 ok")} + connection;
    ScriptedFtpServer server(Login() + transfer + c.afterFailure + Script{Expect("SITE IDLE 60"), Reply("200 idle set")} +
                             Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    const std::string missing = session.LocalPath(c.localName);
    if (c.store) {
      transfer::Store(session.engine, CNameList::Of({missing}), std::nullopt, false, 14, 1);
    } else {
      transfer::RetrieveRequest request;
      request.remoteNames = CNameList::Of({"f"});
      request.localNames = CNameList::Of({missing});
      request.cookie = 14;
      transfer::Retrieve(session.engine, std::move(request));
    }
    EXPECT_TRUE(session.Failed(14)) << session.log.Text();
    // The command that follows must get the 200 meant for it; it would get a stray reply if the
    // failed transfer still had one coming.
    session.engine.SiteCommand("IDLE 60", false, 15);
    EXPECT_TRUE(session.Succeeded(15)) << session.log.Text();
    EXPECT_THAT(session.LocalNames(), IsEmpty());
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << session.log.Text();
  }
}

// ---- Failures while data flows ----

// Makes every file write beyond `bytes` fail (as a full disk would) while it lives.
class FileSizeLimit {
 public:
  // Going beyond the limit raises SIGXFSZ, which ends the process by default, so the signal is
  // ignored before the limit is lowered; a write then fails with an error code instead. The hard
  // limit is left as it was, since lowering it could not be undone without privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undoes the constructor in reverse order: the limit is lifted first, so the signal's old
  // handling does not return while a write could still trigger it.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

// A transfer that fails on our side while the server still owes the transfer command's
// reply aborts it, and the command ends on the abort's answer: the next request then gets
// its own replies.
TEST_F(ScriptedTransfer, FailureWhileDataFlowsWaitsForTheServersAnswer) {
  struct FlowCase {
    const char* name;
    bool store;
    Script afterTransferCommand;
  };
  // Large enough that the client is still sending when the server closes the data connection after
  // 100 ms.
  const std::string big = MixedBytes(24 * 1024 * 1024);
  // In the first case the client fails, as 64 KiB arrive and only 1000 bytes can be written; in
  // the second the server drops the connection. In both the script waits for ABOR after the 150,
  // so the client may not simply give up on its own.
  const FlowCase cases[] = {
      {"local_write_fails", false,
       {Reply("150 go"), SendData(std::string(64 * 1024, 'x')), Expect("\xFF\xF4\xFF" "ABOR"), Reply("426 aborted"),
        Reply("226 abort done")}},
      {"data_connection_dropped", true,
       {Reply("150 go"), Pause(100ms), CloseData(), Expect("\xFF\xF4\xFF" "ABOR"), Reply("426 connection closed"),
        Reply("226 abort done"), Expect("PWD"), Reply("257 \"/\"")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
                             Script{Expect(c.store ? "STOR up" : "RETR f")} + c.afterTransferCommand +
                             Script{Expect("SITE IDLE 60"), Reply("200 idle set")} + Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    if (c.store) {
      WriteFile(session.LocalPath("up"), big);
      transfer::Store(session.engine, CNameList::Of({session.LocalPath("up")}), std::nullopt, false, 16, 1);
      EXPECT_TRUE(session.Failed(16)) << session.log.Text();
    } else {
      // The limit holds for the whole process and not just for this file, so it lives in this
      // block and is gone before the next command. The large file of the other case is written
      // without it.
      FileSizeLimit limit(1000);
      transfer::RetrieveRequest request;
      request.remoteNames = CNameList::Of({"f"});
      request.cookie = 16;
      transfer::Retrieve(session.engine, std::move(request));
      EXPECT_TRUE(session.Failed(16)) << session.log.Text();
      EXPECT_THAT(session.LocalNames(), IsEmpty());
    }
    EXPECT_THAT(session.owner.filesDone, IsEmpty());
    // Both the 426 and the 226 must have been used up by now. With one of them left over, this
    // command would end on it and not on its own 200.
    session.engine.SiteCommand("IDLE 60", false, 17);
    EXPECT_TRUE(session.Succeeded(17)) << session.log.Text();
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_THAT(server.Failures(), IsEmpty()) << session.log.Text();
  }
}

// ---- TYPE and the listing's host-type hint ----

TEST_F(ScriptedTransfer, AsciiFormatRefusedWith504IsDropped) {
  // With this format the client first asks for "TYPE A N". After the 504 it has to fall back to
  // the plain "TYPE A" and go on, not fail the retrieve.
  session_.owner.site.asciiFormat = AsciiFormat::NonPrint;
  ScriptedFtpServer server(Login() + Script{Expect("TYPE A N"), Reply("504 not that one"), Expect("TYPE A"),
                                            Reply("200 ok")} +
                           Passive() +
                           Script{Expect("RETR t.txt"), Reply("150 go"), SendData("a\r\nb\r\n"), CloseData(),
                                  Reply("226 done")} +
                           Goodbye());
  Connect(server);
  transfer::RetrieveRequest request;
  request.remoteNames = CNameList::Of({"t.txt"});
  request.cookie = 8;
  request.type = 0;
  transfer::Retrieve(session_.engine, std::move(request));
  EXPECT_TRUE(session_.Succeeded(8)) << session_.log.Text();
  // The CR LF of the wire becomes a bare LF in the local file, which shows that the transfer
  // really ran as ASCII after the fallback.
  EXPECT_EQ(ReadFile(session_.LocalPath("t.txt")), "a\nb\n");
  Finish(server);
}

// TYPE holds for the session: it goes out only when the type changes, and again on a new
// connection, which starts in the server's default type.
TEST_F(ScriptedTransfer, TypeGoesOutOnlyWhenTheSessionsTypeChanges) {
  // The steps for one file, without any TYPE, so that the script below shows exactly where a TYPE
  // is allowed.
  const auto file = [](const std::string& name) {
    return Passive() + Script{Expect("RETR " + name), Reply("150 go"), SendData("data of " + name), CloseData(),
                              Reply("226 done")};
  };
  ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + file("a") + file("b") + file("c") +
                           Script{Expect("TYPE A"), Reply("200 ok")} + file("t") + Script{AcceptNext()} + Login() +
                           Script{Expect("TYPE A"), Reply("200 ok")} + file("u") + Goodbye());
  Connect(server);
  const auto retrieve = [&](std::initializer_list<std::string> names, int type, int32_t cookie) {
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of(names);
    request.cookie = cookie;
    request.type = type;
    transfer::Retrieve(session_.engine, std::move(request));
    EXPECT_TRUE(session_.Succeeded(cookie)) << session_.log.Text();
  };
  retrieve({"a", "b"}, 1, 30);
  retrieve({"c"}, 1, 31);
  retrieve({"t"}, 0, 32);
  // Logs in a second time with the same session object, so a remembered type would survive here
  // unless the new connection clears it.
  ASSERT_TRUE(session_.Login(server.Port())) << session_.log.Text();
  retrieve({"u"}, 0, 33);
  EXPECT_EQ(ReadFile(session_.LocalPath("u")), "data of u");
  Finish(server);
}

TEST_F(ScriptedTransfer, DetailedUnixListingIsRecognisedOnUnixSitesOnly) {
  // Both kinds of site get the same reply, so the difference in the outcome can only come from the
  // host type that was set.
  for (HostType type : {HostType::Unix, HostType::WindowsNt}) {
    TransferSession session;
    session.owner.site.hostType = type;
    // The data connection closes without a byte, so the hint has to come from the program named in
    // the 150 text and not from the listing's content.
    ScriptedFtpServer server(Login() + Passive() +
                             Script{Expect("LIST"), Reply("150 Opening ASCII mode data connection for /bin/dl."),
                                    CloseData(), Reply("226 done")} +
                             Goodbye());
    ASSERT_TRUE(session.Login(server.Port()));
    session.engine.ListFolder(std::nullopt, 9);
    EXPECT_TRUE(session.Succeeded(9));
    if (type == HostType::Unix) {
      EXPECT_THAT(session.owner.hostTypes, ElementsAre(HostType::UnixDetailedList));
    } else {
      EXPECT_THAT(session.owner.hostTypes, IsEmpty());
    }
    EXPECT_THAT(session.owner.listingFlags, ElementsAre(kListingEndEmpty));
    session.engine.Disconnect(false);
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
  }
}

}  // namespace
}  // namespace transfer_tests
