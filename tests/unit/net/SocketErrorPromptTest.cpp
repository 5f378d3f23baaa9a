#include "framework/net/SocketErrorPrompter.h"
#include "framework/net/SocketErrors.h"
#include "tests/fixtures/LoopbackPorts.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/net/LoopbackPeer.h"
#include "tests/unit/net/RecordingSocket.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <memory>

using namespace std::chrono_literals;
using net_test::LoopbackListener;
using net_test::RecordingSocket;
using testing_support::RunLoopFor;
using testing_support::RunLoopUntil;

namespace {

// Records each box in order and answers without a user. The kind field tells a plain message from
// a retry question, and a message leaves the host empty.
class ScriptedPrompter : public CSocketErrorPrompter {
 public:
  struct Shown {
    std::string kind;
    std::string caption;
    std::string text;
    std::string host;
  };

  std::deque<RetryChoice> answers;
  std::function<void()> beforeAnswer;
  std::vector<Shown> shown;

  void ShowError(const std::string& caption, const std::string& text) override {
    shown.push_back({"message", caption, text, {}});
  }
  RetryChoice AskRetry(const std::string& caption, const std::string& text, const std::string& host) override {
    shown.push_back({"retry", caption, text, host});
    // Runs before the answer is returned, so a test can change the surroundings while the question
    // is still open.
    if (beforeAnswer) beforeAnswer();
    // An exhausted script answers Cancel, so a port that keeps refusing cannot keep a test
    // retrying for ever.
    if (answers.empty()) return RetryChoice::Cancel;
    const RetryChoice answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool PingAvailable() const override { return false; }
};

class SocketErrorPrompt : public ::testing::Test {
 protected:
  void SetUp() override { SetSocketErrorPrompter(&prompter_); }
  // The registration is a plain pointer to a fixture member, so it has to be cleared before the
  // fixture is destroyed.
  void TearDown() override { SetSocketErrorPrompter(nullptr); }
  ScriptedPrompter prompter_;
};

TEST_F(SocketErrorPrompt, RetryReconnectsToTheSameHostAndPort) {
  // Nothing listens on this port yet, so the first connect is refused; the listener appears on the
  // same number inside the prompter's callback.
  const uint16_t port = test_servers::FreeLoopbackPort();
  std::unique_ptr<LoopbackListener> listener;
  // The server comes up while the user reads the dialog.
  prompter_.beforeAnswer = [&] { listener = std::make_unique<LoopbackListener>("127.0.0.1", port); };
  prompter_.answers = {RetryChoice::Retry};

  RecordingSocket socket;
  socket.showErrors = true;
  ASSERT_TRUE(socket.Create());
  socket.Connect("localhost", port);
  // A second error also ends the wait, so a failed reconnect shows up at once rather than as a
  // timeout.
  ASSERT_TRUE(RunLoopUntil([&] { return socket.connected > 0 || socket.errors.size() > 1; }));
  ASSERT_TRUE(listener && listener->IsListening());
  EXPECT_EQ(socket.connected, 1);
  ASSERT_EQ(socket.shown, std::vector<int>{0}) << "0: a reconnect was started";
  ASSERT_EQ(prompter_.shown.size(), 1u);
  EXPECT_EQ(prompter_.shown[0].kind, "retry");
  EXPECT_EQ(prompter_.shown[0].caption, SocketErrorCaption(0));
  // The box names the server as well as the error.
  EXPECT_EQ(prompter_.shown[0].text, SocketErrorText(kSocketErrorConnectionRefused) +
                                         "\n\nHost: localhost, port " + std::to_string(port));
  EXPECT_EQ(prompter_.shown[0].host, "localhost");
  EXPECT_EQ(socket.PeerAddress()->port, port);
}

TEST_F(SocketErrorPrompt, CancelGivesUp) {
  prompter_.answers = {RetryChoice::Retry, RetryChoice::Cancel};
  RecordingSocket socket;
  socket.showErrors = true;
  ASSERT_TRUE(socket.Create());
  socket.Connect("127.0.0.1", test_servers::FreeLoopbackPort());
  // Two refusals are expected: the first is answered with Retry and gives 0, the second with
  // Cancel and gives 1.
  ASSERT_TRUE(RunLoopUntil([&] { return socket.shown.size() == 2; }));
  // Gives an unwanted third attempt time to appear before the counts are checked.
  RunLoopFor(50ms);
  EXPECT_EQ(socket.shown, (std::vector<int>{0, 1}));
  EXPECT_EQ(prompter_.shown.size(), 2u);
  EXPECT_EQ(socket.connected, 0);
  EXPECT_FALSE(socket.IsOpen());
}

TEST_F(SocketErrorPrompt, OtherPhasesShowAMessageBoxWithThePhaseCaption) {
  const struct {
    SocketPhase phase;
    int caption;
  } cases[] = {
      {SocketPhase::Close, 33},
      {SocketPhase::Send, 34},
      {SocketPhase::Receive, 35},
      {SocketPhase::Accept, 36},
  };
  RecordingSocket socket;
  for (const auto& c : cases) {
    prompter_.shown.clear();
    EXPECT_EQ(socket.ShowSocketError(kSocketErrorConnectionReset, c.phase), 1);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].kind, "message");
    // The table's caption numbers start at 32 for phase 0, while SocketErrorCaption counts from 0:
    // 33 for Close becomes 1 and 36 for Accept becomes 4.
    EXPECT_EQ(prompter_.shown[0].caption, SocketErrorCaption(c.caption - 32));
    EXPECT_EQ(prompter_.shown[0].text, SocketErrorText(kSocketErrorConnectionReset));
  }
}

// The same code and phase lead to a retry question on a stream socket; a datagram socket gets the
// message and the result 1.
TEST_F(SocketErrorPrompt, ConnectErrorOfADatagramSocketIsOnlyShown) {
  RecordingSocket socket;
  ASSERT_TRUE(socket.Create(0, SocketType::Datagram));
  EXPECT_EQ(socket.ShowSocketError(kSocketErrorConnectionRefused, SocketPhase::Connect), 1);
  ASSERT_EQ(prompter_.shown.size(), 1u);
  EXPECT_EQ(prompter_.shown[0].kind, "message");
}

TEST_F(SocketErrorPrompt, UnknownCodeUsesTheGenericTextWithTheNumber) {
  RecordingSocket socket;
  socket.ShowSocketError(4242, SocketPhase::Receive);
  ASSERT_EQ(prompter_.shown.size(), 1u);
  EXPECT_NE(prompter_.shown[0].text.find("4242"), std::string::npos);
}

}  // namespace
