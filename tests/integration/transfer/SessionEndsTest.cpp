// How a session ends when the server falls silent, breaks a listing off, drops the
// connection or ignores a stop: the running command fails, its owner hears of it, and
// nothing is left waiting.

#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/LoopHelpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace transfer_tests {
namespace {

using namespace test_servers;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using Script = std::vector<ScriptStep>;

// The left operand is taken by value and extended, so a chain such as Login() + Passive() +
// Script{...} plays its steps from left to right. A bare braced list cannot be an operand of +,
// which is why the inline parts are spelled Script{...}.
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// USER is answered with 230 at once, so a login here has no PASS step.
Script Login() { return {Reply("220 ready"), Expect("USER anonymous"), Reply("230 in")}; }
// The data port is opened before the 227 reply, because that reply has to announce it. The data
// connection is accepted before the transfer command is expected, which fixes the order the client
// must follow.
Script Passive() { return {Expect("PASV"), OpenPassive(), Reply("227 Entering Passive Mode ({pasv})."), AcceptData()}; }
// The 150 reply announces 5000 bytes and no script contains a SIZE exchange, so this text is where
// the size comes from. Cases that then send "abc" leave 4997 bytes outstanding, and the retrieve
// cannot count as complete.
Script Retrieving() { return Passive() + Script{Expect("RETR big.bin"), Reply("150 Opening BINARY mode (5000 bytes)")}; }

// One whole row, then a second cut inside its name with no line end, so the text itself shows that
// the listing had not finished.
constexpr const char* kRows = "-rw-r--r-- 1 ftp ftp 10 Jan 01 2020 first.txt\r\n"
                              "-rw-r--r-- 1 ftp ftp 10 Jan 01 2020 seco";

enum class Request { Login, Listing, Retrieve };

// Starts the request and returns without waiting for its outcome. For Login the opening of the
// site is itself the command under test; the other two need a finished login first. They run under
// cookie 1, the number the tests later pass to FailedFor. A failed ASSERT here leaves just this
// helper, and the calling test carries on.
void Ask(TransferSession& session, Request request, uint16_t port) {
  session.owner.site.hostName = "127.0.0.1";
  session.owner.site.port = port;
  if (request == Request::Login) {
    session.engine.OpenSite(false, false, 1);
    return;
  }
  ASSERT_TRUE(session.Login(port)) << session.log.Text();
  if (request == Request::Listing) {
    session.engine.ListFolder(std::nullopt, 1);
  } else {
    transfer::RetrieveRequest retrieve;
    retrieve.remoteNames = CNameList::Of({"big.bin"});
    retrieve.localNames = CNameList::Of({session.LocalPath("big.bin")});
    retrieve.cookie = 1;
    ASSERT_NE(transfer::Retrieve(session.engine, std::move(retrieve)), 0);
  }
}

// Says that no command is current, not that the connection is gone; the tests check the connection
// separately.
bool Idle(const TransferSession& session) { return session.engine.Current() == nullptr; }

bool HasNotice(const TransferOwner& owner, EngineNotice::Kind kind) {
  return std::any_of(owner.notices.begin(), owner.notices.end(),
                     [kind](const EngineNotice& notice) { return notice.kind == kind; });
}

// Each silence ends after the idle timeout with the connection closed, whatever the step.
TEST(SessionEnds, ASilentServerTimesOutAtEveryStep) {
  // Every script ends in WaitForClose, so the server can finish only once the engine hangs up. In
  // the half greeting, "220-" opens a multi-line reply that still lacks its closing "220 " line,
  // so the login keeps waiting although bytes have arrived.
  const struct {
    const char* name;
    Request request;
    Script script;
    TlsMode tls = TlsMode::Plain;
  } cases[] = {
      {"no greeting", Request::Login, {WaitForClose()}},
      {"half a greeting", Request::Login, {Send("220-welcome\r\n"), WaitForClose()}},
      {"no handshake after 234", Request::Login,
       {Reply("220 ready"), Expect("AUTH TLS"), Reply("234 go ahead"), WaitForClose()}, TlsMode::Required},
      {"no reply to a listing", Request::Listing, Login() + Script{Expect("PASV"), WaitForClose()}},
      {"a listing that stops flowing", Request::Listing,
       Login() + Passive() + Script{Expect("LIST"), Reply("150 here"), SendData(kRows), WaitForClose()}},
      {"a file that stops flowing", Request::Retrieve,
       Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Retrieving() + Script{SendData("abc"), WaitForClose()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    // The value also appears in the log text expected below, so the two must change together.
    session.owner.site.idleTimeoutSeconds = 1;
    session.owner.site.tlsMode = c.tls;
    ScriptedFtpServer server(c.script);
    Ask(session, c.request, server.Port());
    // Taken after Ask, so the login that precedes a listing or retrieve is not counted. The loop
    // may run for 10 s while the check allows 5 s: a close after 7 s gets through the wait and is
    // then reported as too slow.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished() && Idle(session); }, 10s))
        << session.log.Text();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_THAT(server.Failures(), IsEmpty());
    // A login carries no cookie of its own.
    if (c.request != Request::Login) {
      // FailedFor gives an optional, so this rejects both a command that ended well and one whose
      // end was not reported.
      EXPECT_EQ(session.owner.FailedFor(1), std::optional<bool>(true));
    }
    EXPECT_FALSE(session.engine.IsConnected());
    EXPECT_EQ(session.engine.ControlConnection(), nullptr);
    EXPECT_TRUE(HasNotice(session.owner, EngineNotice::Kind::TimedOut));
    EXPECT_THAT(session.log.Text(), HasSubstr("The server sent nothing for 1 seconds"));
  }
}

TEST(SessionEnds, AListingWithout226IsReportedBrokenOffAndItsRowsStayUnconfirmed) {
  // In both endings the data connection closes as it would after a complete listing, so the
  // difference has to come from the control connection: lost in one case, answering 426 instead of
  // 226 in the other.
  const struct {
    const char* name;
    Script ending;
  } cases[] = {
      {"the server dies", {CloseData(), Close()}},
      {"the server gives up", {CloseData(), Reply("426 Connection closed; transfer aborted.")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    ScriptedFtpServer server(Login() + Passive() + Script{Expect("LIST"), Reply("150 here"), SendData(kRows)} +
                             c.ending);
    Ask(session, Request::Listing, server.Port());
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return session.owner.FailedFor(1).has_value(); }))
        << session.log.Text();
    EXPECT_EQ(session.owner.FailedFor(1), std::optional<bool>(true));
    // The owner keeps all the text that arrived, including the cut row; the flags checked next
    // mark it as unconfirmed.
    EXPECT_EQ(session.owner.listing, kRows);
    ASSERT_FALSE(session.owner.listingFlags.empty());
    // Compared for equality, so a further flag on the last piece would fail as well.
    EXPECT_EQ(session.owner.listingFlags.back(), kListingEndAfterData | kListingBrokenOff);
    EXPECT_TRUE(HasNotice(session.owner, EngineNotice::Kind::ListingIncomplete));
    EXPECT_THAT(session.log.Text(), HasSubstr("The listing broke off before its end"));
  }
}

// The transfer ends as failed before the owner hears of the loss, so that its progress
// window closes; what arrived waits for a resume.
TEST(SessionEnds, AConnectionLostDuringARetrieveEndsTheTransferAsFailed) {
  TransferSession session;
  // The pause lets "abc" be read before the reset, since a reset can discard data still waiting in
  // the receive buffer.
  ScriptedFtpServer server(Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Retrieving() +
                           Script{SendData("abc"), Pause(100ms), Reset()});
  Ask(session, Request::Retrieve, server.Port());
  // The loop is not run again after the loss is seen, so the failed end checked below must already
  // have been recorded by then.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return session.owner.connectionsLost > 0; }))
      << session.log.Text();
  EXPECT_EQ(session.owner.FailedFor(1), std::optional<bool>(true));
  ASSERT_FALSE(session.owner.events.empty());
  EXPECT_FALSE(session.owner.events.back().start);
  EXPECT_TRUE(session.owner.filesDone.empty());
  EXPECT_TRUE(Idle(session));
  EXPECT_THAT(session.log.Text(), HasSubstr("Connection closed by the server"));
}

TEST(SessionEnds, StopClosesTheConnectionWhenTheCommandCannotEnd) {
  // Neither script has a step that answers after the stop, so the command cannot finish by a reply
  // and the server waits for the connection to close.
  const struct {
    const char* name;
    Request request;
    Script script;
  } cases[] = {
      {"a login without greeting", Request::Login, {WaitForClose()}},
      {"a retrieve whose ABOR is ignored", Request::Retrieve,
       Login() + Script{Expect("TYPE I"), Reply("200 ok")} + Retrieving() + Script{SendData("abc"), WaitForClose()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    // Shortened so that the forced close falls well within the 5 s wait below.
    session.engine.SetStopGrace(200ms);
    ScriptedFtpServer server(c.script);
    Ask(session, c.request, server.Port());
    // Stopped once the command is under way and waiting for the server.
    ASSERT_TRUE(testing_support::RunLoopUntil([&] {
      // A login has no transfer size, so its control connection serves as the sign; for the
      // retrieve, a total above zero shows that the announced size has been taken in.
      return c.request == Request::Login ? session.engine.ControlConnection() != nullptr
                                         : session.engine.TransferTotal() > 0;
    })) << session.log.Text();
    session.engine.Stop();
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished() && Idle(session); }, 5s))
        << session.log.Text();
    if (c.request != Request::Login) {
      EXPECT_EQ(session.owner.FailedFor(1), std::optional<bool>(true));
    }
    EXPECT_EQ(session.engine.ControlConnection(), nullptr);
    EXPECT_THAT(session.log.Text(), HasSubstr("Stopped by the user"));
    EXPECT_THAT(session.log.Text(), HasSubstr("the connection was closed"));
  }
}

// A refusal the server gives an item reaches the window too, naming the item and the reply.
TEST(SessionEnds, ARefusedItemIsNamedWithTheServersReply) {
  // Each exchange holds just what follows the login. The send gets its data connection before STOR
  // is refused, and its script also answers the PWD that comes after the refusal.
  const struct {
    const char* name;
    Script exchange;
    std::function<void(TransferSession&)> request;
    const char* text;
  } cases[] = {
      {"a delete", {Expect("DELE a.txt"), Reply("550 Permission denied.")},
       [](TransferSession& s) { s.engine.Delete(CNameList::Of({"a.txt"}), std::nullopt, false, 1); },
       "The server refused to delete \"a.txt\": 550 Permission denied."},
      {"a new folder", {Expect("MKD new"), Reply("550 Create directory operation failed.")},
       [](TransferSession& s) { s.engine.MakeFolder("new", false, 1); },
       "The server refused to make the folder \"new\": 550 Create directory operation failed."},
      {"a send",
       Script{Expect("TYPE I"), Reply("200 ok")} + Passive() +
           Script{Expect("STOR up.txt"), Reply("553 Could not create file."), Expect("PWD"), Reply("257 \"/\"")},
       [](TransferSession& s) {
         // The local file has to exist before the send is requested, so that the refusal comes
         // from the server.
         WriteFile(s.LocalPath("up.txt"), "data");
         transfer::Store(s.engine, CNameList::Of({s.LocalPath("up.txt")}), std::nullopt, false, 1, 1);
       },
       "The server refused to accept \"up.txt\": 553 Could not create file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferSession session;
    ScriptedFtpServer server(Login() + c.exchange);
    ASSERT_TRUE(session.Login(server.Port())) << session.log.Text();
    c.request(session);
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return Idle(session); })) << session.log.Text();
    // Exactly one notice means the refusal is not reported twice, and the ASSERT keeps the index
    // below within bounds.
    ASSERT_EQ(session.owner.notices.size(), 1u) << session.log.Text();
    EXPECT_EQ(session.owner.notices[0].kind, EngineNotice::Kind::Refused);
    EXPECT_EQ(session.owner.notices[0].text, c.text);
  }
}

}  // namespace
}  // namespace transfer_tests
