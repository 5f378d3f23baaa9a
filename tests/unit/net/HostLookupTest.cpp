/*
 * Connecting by name is tested with a resolver that holds its answer until told to go on, so a
 * slow lookup can be staged without real delays. The fixture installs it for the socket class, a
 * test starts a connect and waits until the name was asked for, then closes, replaces or releases
 * the lookup. After the release the loop runs on to show whether a late answer still has an
 * effect. One separate test asks the system resolver for localhost.
 */
#include "framework/net/SocketErrors.h"
#include "platform/net/HostLookup.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/net/LoopbackPeer.h"
#include "tests/unit/net/RecordingSocket.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;
using net_test::LoopbackListener;
using net_test::RecordingSocket;
using testing_support::RunLoopFor;
using testing_support::RunLoopUntil;

namespace {

// A name service that answers every name with one address, or with an error, but only when
// the test lets it go.
class GatedResolver : public platform::HostResolver {
 public:
  explicit GatedResolver(std::string answer, int gaiError = 0) : answer_(std::move(answer)), gaiError_(gaiError) {}

  // The call announces the name and then blocks until the gate opens. Waiting on the condition
  // releases the mutex, so the test thread can still enter the other methods. Once open the gate
  // stays open, and later lookups return without waiting.
  platform::LookupResult Resolve(const std::string& host) override {
    std::unique_lock lock(mutex_);
    asked_.push_back(host);
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
    platform::LookupResult result;
    result.gaiError = gaiError_;
    // The answer is parsed only when there is no error, and it must then be a numeric address
    // because the result is dereferenced unchecked. Its port is 0, since the port to use is given
    // to Connect.
    if (gaiError_ == 0) result.addresses.push_back(*platform::Endpoint::FromNumeric(answer_, 0));
    ++answered_;
    changed_.notify_all();
    return result;
  }

  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool WaitUntilAsked() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return !asked_.empty(); });
  }
  // The count rises just before Resolve returns, so the result may still be on its way to the
  // loop. Tests that expect no effect therefore keep running the loop after this.
  bool WaitUntilAnswered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return answered_ > 0; });
  }
  bool IsOpen() {
    std::lock_guard lock(mutex_);
    return open_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> asked_;
  std::string answer_;
  int gaiError_;
  bool open_ = false;
  int answered_ = 0;
};

class HostLookup : public ::testing::Test {
 protected:
  void Use(std::shared_ptr<GatedResolver> resolver) {
    resolver_ = resolver;
    CClientSocket::SetResolverForTesting(resolver);
  }
  void TearDown() override {
    // Opening the gate first frees a lookup that a failed test left waiting. The resolver is then
    // removed so that later tests do not get it.
    if (resolver_) resolver_->Open();
    CClientSocket::SetResolverForTesting(nullptr);
  }
  std::shared_ptr<GatedResolver> resolver_;
};

TEST_F(HostLookup, NameIsResolvedOffTheLoopThenConnected) {
  LoopbackListener listener;
  Use(std::make_shared<GatedResolver>("127.0.0.1"));
  RecordingSocket socket;
  ASSERT_TRUE(socket.Create());
  socket.Connect("ftp.example.test", listener.Port());
  // This blocks the test thread without running the loop. A lookup made on this thread inside
  // Connect would never have returned, because the gate opens only further down.
  ASSERT_TRUE(resolver_->WaitUntilAsked());
  RunLoopFor(20ms);
  EXPECT_EQ(socket.connected, 0) << "nothing connects while the name is being looked up";
  resolver_->Open();
  ASSERT_TRUE(RunLoopUntil([&] { return socket.connected > 0; }));
  EXPECT_EQ(socket.PeerAddress()->port, listener.Port());
}

TEST_F(HostLookup, UnknownNameIsAConnectError) {
  Use(std::make_shared<GatedResolver>("", EAI_NONAME));
  // The gate is open before Connect, so the lookup fails without any delay from the resolver.
  resolver_->Open();
  RecordingSocket socket;
  ASSERT_TRUE(socket.Create());
  socket.Connect("no-such-host.test", 21);
  ASSERT_TRUE(RunLoopUntil([&] { return !socket.errors.empty(); }));
  RunLoopFor(20ms);
  ASSERT_EQ(socket.errors.size(), 1u);
  EXPECT_EQ(socket.errors[0].first, kSocketErrorHostNotFound);
  EXPECT_EQ(socket.errors[0].second, SocketPhase::Connect);
}

TEST_F(HostLookup, CloseDuringAHungLookupReturnsAtOnceAndNothingArrivesLater) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "socket destroyed" : "socket closed");
    LoopbackListener listener;
    // An opened gate cannot be shut again, so each pass needs a new resolver.
    Use(std::make_shared<GatedResolver>("127.0.0.1"));
    auto socket = std::make_unique<RecordingSocket>();
    ASSERT_TRUE(socket->Create());
    socket->Connect("hung.example.test", listener.Port());
    ASSERT_TRUE(resolver_->WaitUntilAsked());

    if (destroy) socket.reset();
    else socket->Close();
    EXPECT_FALSE(resolver_->IsOpen()) << "Close returned while the lookup still hangs";

    resolver_->Open();
    ASSERT_TRUE(resolver_->WaitUntilAnswered());
    RunLoopFor(100ms);
    // The held answer together with the requested port points at this listener, so a connect made
    // from the late answer would show up in its queue.
    EXPECT_FALSE(listener.HasPendingConnection()) << "the late answer must not connect";
    if (socket) {
      EXPECT_EQ(socket->connected, 0);
      EXPECT_TRUE(socket->errors.empty());
      EXPECT_FALSE(socket->IsOpen());
    }
  }
}

TEST_F(HostLookup, ANewConnectDropsTheAnswerOfTheLookupItReplaced) {
  LoopbackListener stale;
  LoopbackListener current;
  Use(std::make_shared<GatedResolver>("127.0.0.1"));
  RecordingSocket socket;
  ASSERT_TRUE(socket.Create());
  socket.Connect("old.example.test", stale.Port());
  ASSERT_TRUE(resolver_->WaitUntilAsked());
  socket.Connect("127.0.0.1", current.Port());
  // The gate is still shut, so this succeeds only if the numeric address connects without waiting
  // for the older lookup.
  ASSERT_TRUE(RunLoopUntil([&] { return socket.connected > 0; }));
  resolver_->Open();
  ASSERT_TRUE(resolver_->WaitUntilAnswered());
  RunLoopFor(100ms);
  EXPECT_EQ(socket.connected, 1);
  EXPECT_TRUE(socket.errors.empty());
  // The old lookup's answer would lead to the first listener's port, so its empty queue shows that
  // the answer was dropped.
  EXPECT_FALSE(stale.HasPendingConnection());
  EXPECT_EQ(socket.PeerAddress()->port, current.Port());
}

TEST(SystemHostResolver, LocalhostResolvesToLoopbackWithIPv4First) {
  const auto result = platform::SystemHostResolver()->Resolve("localhost");
  ASSERT_EQ(result.gaiError, 0);
  ASSERT_FALSE(result.addresses.empty());
  EXPECT_EQ(result.addresses.front().AddressText(), "127.0.0.1");
}

}  // namespace
