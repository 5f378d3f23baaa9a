// A finger query against a real in.fingerd on loopback, and against a scripted server for
// what real servers rarely do.
#include "finger/query/FingerSocket.h"
#include "framework/net/SocketErrorPrompter.h"
#include "platform/loop/MessageLoop.h"
#include "tests/fixtures/LoopbackPorts.h"
#include "tests/fixtures/finger/RealFingerd.h"
#include "tests/fixtures/finger/ScriptedFingerServer.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/finger/RecordingOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace finger {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using test_servers::ScriptedFingerServer;
using testing_support::RunLoopUntil;

// Owns the running query the way the document does, and frees it after its notification.
class QueryHost : public CFingerQueryOwner {
 public:
  void Start(FingerSite site) {
    // The query is stored before Connect is called, so a notification that arrives during Connect
    // already finds it in query_.
    query_ = std::make_unique<CFingerSocket>(*this, output, site);
    query_->Connect(site.host, static_cast<uint16_t>(site.port));
  }
  // Destroying the query ends it silently: QueryFinished isn't called, so the finished count stays
  // as it was.
  void Stop() { query_.reset(); }
  bool Running() const { return query_ != nullptr; }
  CFingerSocket* Query() const { return query_.get(); }

  void SetStatus(QueryAnimation animation, std::optional<std::string> text) override {
    // A status without text leaves the shown text alone and is recorded as "(kept)", so tests can
    // tell it from an empty text.
    statuses.emplace_back(static_cast<int>(animation), text.value_or("(kept)"));
  }
  void QueryFinished(CFingerSocket& query) override {
    EXPECT_EQ(&query, query_.get());
    ++finished;
    // The query is still running its own code when it makes this call, so it can't be deleted
    // here. The posted call frees it from the loop, and only then does Running turn false. The
    // host must live until that has happened, which is why tests run the loop on that condition.
    platform::PostCall([this] { query_.reset(); });
  }

  RecordingOutput output;
  std::vector<std::pair<int, std::string>> statuses;
  int finished = 0;

 private:
  // Declared after the recording members so that it is destroyed first: the query writes into
  // output while it lives.
  std::unique_ptr<CFingerSocket> query_;
};

class ScriptedRetryPrompter : public CSocketErrorPrompter {
 public:
  void ShowError(const std::string&, const std::string& text) override { errors.push_back(text); }
  RetryChoice AskRetry(const std::string&, const std::string& text, const std::string& host) override {
    askedFor.push_back(host);
    texts.push_back(text);
    // With no answers left the reply is Cancel, so an unexpected extra question ends the query
    // instead of retrying forever.
    return answers.empty() ? RetryChoice::Cancel : Next();
  }
  bool PingAvailable() const override { return true; }
  // Takes the answers in the order they were listed. The list must not be empty, which AskRetry
  // checks before calling.
  RetryChoice Next() {
    const RetryChoice choice = answers.front();
    answers.erase(answers.begin());
    return choice;
  }
  std::vector<RetryChoice> answers;
  std::vector<std::string> askedFor;
  std::vector<std::string> texts;
  std::vector<std::string> errors;
};

// Leaving out the user gives an empty name, which asks the server for its listing of all users.
FingerSite Loopback(uint16_t port, std::string user = {}) { return {"127.0.0.1", port, std::move(user)}; }

class RealFingerdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running at all when the server couldn't be
    // started.
    if (!fingerd_.Running()) GTEST_SKIP() << fingerd_.Problem();
  }
  test_servers::RealFingerd fingerd_;
};

TEST_F(RealFingerdTest, UserAnswerIsShownWhole) {
  fingerd_.SetUserAnswer("jo", "Login: jo                Name: Jo Smith\nDirectory: /home/jo\nNo Plan.\n");
  QueryHost host;
  host.Start(Loopback(fingerd_.Port(), "jo"));
  ASSERT_TRUE(RunLoopUntil([&] { return !host.Running(); }));
  EXPECT_THAT(fingerd_.Requests(), ElementsAre("jo"));
  EXPECT_THAT(host.output.lines,
              ElementsAre("Login: jo                Name: Jo Smith", "Directory: /home/jo", "No Plan."));
  EXPECT_FALSE(host.output.tableShown);
  ASSERT_FALSE(host.statuses.empty());
  EXPECT_EQ(host.statuses.front(), std::make_pair(1, "Attempting to connect to: 127.0.0.1: " +
                                                         std::to_string(fingerd_.Port())));
  EXPECT_EQ(host.statuses.back(), std::make_pair(3, std::string("Disconnected.")));
  // Connecting, connected, one report per read (keeping the text), disconnected.
  std::vector<int> animations;
  // The number of reads depends on how the answer arrives, so equal neighbours are merged: 1, 7,
  // 4, 4, 3 and 1, 7, 4, 3 both end up as 1, 7, 4, 3.
  for (const auto& [animation, text] : host.statuses) {
    if (animations.empty() || animations.back() != animation) animations.push_back(animation);
  }
  EXPECT_THAT(animations, ElementsAre(1, 7, 4, 3));
  EXPECT_EQ(host.statuses[1].second, "Connected to: 127.0.0.1");
  EXPECT_EQ(host.statuses[2].second, "(kept)");
}

TEST_F(RealFingerdTest, ListingOfAllUsersBecomesATable) {
  fingerd_.SetListing(
      "Login       Name              TTY Idle    When            Office\n"
      "jo       Jo Smith             p0  3d  Mon 09:12       Room 4\n"
      "ann      Ann Lee              p1      Tue 10:00\n");
  QueryHost host;
  host.Start(Loopback(fingerd_.Port()));
  ASSERT_TRUE(RunLoopUntil([&] { return !host.Running(); }));
  EXPECT_THAT(fingerd_.Requests(), ElementsAre(""));
  EXPECT_TRUE(host.output.tableShown);
  // The heading line isn't counted as a row, so the three lines of the listing give two rows.
  ASSERT_EQ(host.output.rows.size(), 2u);
  EXPECT_EQ(host.output.rows[0][0], "jo");
  EXPECT_EQ(host.output.rows[1][0], "ann");
  EXPECT_EQ(host.output.leftover, "");
}

TEST(ScriptedFingerTest, RequestIsTheUserAndCrLfOnly) {
  const struct {
    const char* user;
    // The expected bytes are the whole request, so any added prefix or option would fail. A name
    // with a space goes out unchanged, as "jo ann" shows.
    std::string bytes;
  } cases[] = {{"", "\r\n"}, {"jo", "jo\r\n"}, {"jo ann", "jo ann\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    ScriptedFingerServer server({"ok\r\n"});
    QueryHost host;
    host.Start(Loopback(server.Port(), c.user));
    ASSERT_TRUE(RunLoopUntil([&] { return !host.Running(); }));
    EXPECT_EQ(server.Received(), c.bytes);
  }
}

TEST(ScriptedFingerTest, LineEndsOfEitherKindAndALastLineWithoutOne) {
  // The pieces break inside a word and between CR and LF. The parser has to carry its state from
  // one read to the next: "tw" and "o" make one line, and the split line end after "three" must
  // not produce an empty line. The last text has no line end and is delivered when the connection
  // closes.
  ScriptedFingerServer server({"one\r\ntw", "o\nthree\r", "\nlast without end"});
  QueryHost host;
  host.Start(Loopback(server.Port(), "jo"));
  ASSERT_TRUE(RunLoopUntil([&] { return !host.Running(); }));
  EXPECT_THAT(host.output.lines, ElementsAre("one", "two", "three", "last without end"));
  EXPECT_EQ(host.finished, 1);
}

TEST(ScriptedFingerTest, LinesBeforeAListingAreKeptAsLeftoverText) {
  ScriptedFingerServer server({"Welcome.\r\nLogin       Name              TTY Idle    When            Office\r\n"
                               "jo       Jo\r\n"});
  QueryHost host;
  host.Start(Loopback(server.Port()));
  ASSERT_TRUE(RunLoopUntil([&] { return !host.Running(); }));
  // Text before the heading keeps its line end here, unlike the entries in output.lines, which are
  // stored without one.
  EXPECT_EQ(host.output.leftover, "Welcome.\r\n");
  EXPECT_EQ(host.output.rows.size(), 1u);
}

TEST(ScriptedFingerTest, OverlongLinesAreCutWithOneNotice) {
  // Each long line exceeds the limit by 500 bytes. The excess must be dropped up to the next line
  // end and not shown as another line, so three lines remain, and the second cut adds no further
  // notice.
  const std::string longLine(CFingerSocket::kMaxLineBytes + 500, 'x');
  ScriptedFingerServer server({longLine + "\n" + longLine + "\nshort\n"});
  QueryHost host;
  host.Start(Loopback(server.Port(), "jo"));
  ASSERT_TRUE(RunLoopUntil([&] { return !host.Running(); }));
  ASSERT_EQ(host.output.lines.size(), 3u);
  EXPECT_EQ(host.output.lines[0].size(), CFingerSocket::kMaxLineBytes);
  EXPECT_EQ(host.output.lines[2], "short");
  EXPECT_EQ(host.output.notices.size(), 1u);
}

TEST(ScriptedFingerTest, StopEndsAQueryTheServerNeverCloses) {
  ScriptedFingerServer server({"partial answer\r\n"}, ScriptedFingerServer::End::kStayOpen);
  QueryHost host;
  host.Start(Loopback(server.Port(), "jo"));
  // Waits for the first line and not for the end of the query, because this server leaves the
  // connection open and the query wouldn't finish by itself.
  ASSERT_TRUE(RunLoopUntil([&] { return host.output.lines.size() == 1; }));
  // Connecting stays true after part of the answer has come in, so it can't be read as "not
  // connected yet".
  EXPECT_TRUE(host.Query()->Connecting());
  host.Stop();
  // The server seeing the close shows that destroying the query also closes its socket.
  EXPECT_TRUE(RunLoopUntil([&] { return server.ClientClosed(); }));
  EXPECT_EQ(host.finished, 0);
}

TEST(ScriptedFingerTest, RefusedPortAsksForRetryAndEndsWhenCancelled) {
  ScriptedRetryPrompter prompter;
  // The prompter is installed for the whole program and must be in place before the connection
  // fails. It is a local object, so it is taken out again below before it goes out of scope.
  SetSocketErrorPrompter(&prompter);
  const uint16_t port = test_servers::FreeLoopbackPort();
  // Retry leads to a second attempt on the same refused port and Cancel ends the query, hence two
  // questions but a single finished notification.
  prompter.answers = {RetryChoice::Retry, RetryChoice::Cancel};
  QueryHost host;
  host.Start(Loopback(port, "jo"));
  ASSERT_TRUE(RunLoopUntil([&] { return !host.Running(); }));
  SetSocketErrorPrompter(nullptr);
  EXPECT_THAT(prompter.askedFor, ElementsAre("127.0.0.1", "127.0.0.1"));
  // The box says which site failed.
  ASSERT_EQ(prompter.texts.size(), 2u);
  EXPECT_NE(prompter.texts[0].find("127.0.0.1, port " + std::to_string(port)), std::string::npos)
      << prompter.texts[0];
  EXPECT_THAT(prompter.errors, IsEmpty());
  // A failed connection ends with the same text as a normal close but with animation 6 instead of
  // 3, so the number is what tells them apart.
  EXPECT_EQ(host.statuses.back(), std::make_pair(6, std::string("Disconnected.")));
  EXPECT_EQ(host.finished, 1);
}

}  // namespace
}  // namespace finger
