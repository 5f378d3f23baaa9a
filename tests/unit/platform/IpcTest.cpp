// Messages, shared blocks and events between processes of one user.

#include "platform/ipc/MessageEndpoint.h"
#include "platform/ipc/SharedBlock.h"

#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::IpcMessage;
using platform::MessageEndpoint;

// Points the runtime folder at a fresh temporary one, so the endpoints of a running program or of
// another test are neither listed nor sent to. The variable is set after the folder member exists
// and removed before it is destroyed.
class IpcTest : public ::testing::Test {
 protected:
  IpcTest() { setenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8().constData(), 1); }
  ~IpcTest() override { unsetenv("XDG_RUNTIME_DIR"); }

  // The endpoint's callback keeps a reference to the inbox, so the inbox must be declared first
  // and outlive the endpoint. A failed open is reported with EXPECT because ASSERT cannot be used
  // in a function that returns a value.
  std::unique_ptr<MessageEndpoint> Endpoint(std::vector<IpcMessage>& inbox) {
    auto endpoint = MessageEndpoint::Open([&inbox](const IpcMessage& m) { inbox.push_back(m); });
    EXPECT_NE(endpoint, nullptr);
    return endpoint;
  }

  QTemporaryDir runtime_;
};

TEST_F(IpcTest, AMessageReachesTheEndpointWithItsSender) {
  std::vector<IpcMessage> inbox;
  auto receiver = Endpoint(inbox);
  // The length 8 is given explicitly because the payload starts with a zero byte, which would
  // otherwise end it. The sender pid goes out as 0 and arrives as the real one, so the value in
  // the caller's field is not what the receiver sees.
  IpcMessage message{"VELMORA_TRANSFER_NOTIFY", 42, -7, std::string("\0record\xff", 8), 0};
  ASSERT_TRUE(platform::SendIpcMessage(receiver->Id(), message));
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return !inbox.empty(); }));
  EXPECT_EQ(inbox[0].name, message.name);
  EXPECT_EQ(inbox[0].first, 42);
  EXPECT_EQ(inbox[0].second, -7);
  EXPECT_EQ(inbox[0].payload, message.payload);
  EXPECT_EQ(inbox[0].senderPid, getpid());

  struct stat folder {};
  ASSERT_EQ(stat(platform::IpcFolder().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(IpcTest, ABroadcastReachesEveryLiveEndpointAndSweepsDeadOnes) {
  std::vector<IpcMessage> first, second, self;
  auto a = Endpoint(first);
  auto b = Endpoint(second);
  auto me = Endpoint(self);
  // A socket file whose process has gone: bound, then closed without removing it.
  const std::string stale = platform::IpcFolder() + "/0000beef.sock";
  {
    // Closing a bound Unix socket leaves its file in the folder. The name is the id as eight hex
    // digits, so this file looks like endpoint 0x0000beef.
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, stale.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  // The result counts deliveries: two for a and b. The sender is left out by its id, and the dead
  // socket is not counted.
  EXPECT_EQ(platform::BroadcastIpcMessage({"REFRESH_FTP_LOG_MSG", 0, 0, {}, 0}, me->Id()), 2);
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return !first.empty() && !second.empty(); }));
  // A message sent back to the broadcaster by mistake would need loop time to show up in its
  // inbox.
  testing_support::RunLoopFor(50ms);
  EXPECT_TRUE(self.empty());
  EXPECT_NE(access(stale.c_str(), F_OK), 0) << "the dead endpoint is removed";
  EXPECT_FALSE(platform::SendIpcMessage(0x0000beef, {"X", 0, 0, {}, 0}));
}

TEST_F(IpcTest, AClosedEndpointLeavesNothingBehind) {
  std::vector<IpcMessage> inbox;
  uint32_t id = 0;
  {
    // The inner block destroys the endpoint, after which its id must be neither listed nor
    // reachable.
    auto endpoint = Endpoint(inbox);
    id = endpoint->Id();
  }
  EXPECT_EQ(platform::ListIpcEndpoints().size(), 0u);
  EXPECT_FALSE(platform::SendIpcMessage(id, {"X", 0, 0, {}, 0}));
}

TEST(IpcFraming, RefusesFramesThatDoNotHoldTogether) {
  const std::string good = platform::EncodeIpcMessage({"NAME", 1, 2, "payload", 0});
  ASSERT_TRUE(platform::DecodeIpcMessage(good).has_value());
  std::string badMagic = good;
  badMagic[0] ^= 1;
  std::string longPayload = good;
  longPayload[22] = 100;  // says more payload than there is
  std::string noName = platform::EncodeIpcMessage({"", 1, 2, "", 0});
  // A frame must be whole and exactly as long as it says: a cut one, a wrong first byte, an
  // overstated length and trailing bytes are refused, as are an empty name and a payload one byte
  // above the limit.
  for (const std::string& bytes :
       {good.substr(0, 10), badMagic, longPayload, good + "extra", noName,
        platform::EncodeIpcMessage({"N", 0, 0, std::string(platform::kMaxIpcPayload + 1, 'x'), 0})}) {
    EXPECT_FALSE(platform::DecodeIpcMessage(bytes).has_value());
  }
}

TEST_F(IpcTest, AnotherUsersMessageIsDropped) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to send as another user";
  std::vector<IpcMessage> inbox;
  auto receiver = Endpoint(inbox);
  // Let the other user reach the socket at all, so that only the credential check is left.
  const std::string folder = platform::IpcFolder();
  // Reaching a Unix socket takes search permission on both folders and write permission on the
  // socket file, so all three are opened up.
  chmod(runtime_.path().toUtf8().constData(), 0777);
  chmod(folder.c_str(), 0777);
  char path[64];
  std::snprintf(path, sizeof path, "/%08x.sock", receiver->Id());
  chmod((folder + path).c_str(), 0777);
  // The child leaves through _exit, so it runs none of the parent's destructors, which would clean
  // up the receiver and the temporary folder.
  const pid_t child = fork();
  if (child == 0) {
    // The group has to change first, since a process that has given up root may no longer set it.
    // Exit code 2 means the change of user failed, 1 that the send did.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (folder + path).c_str());
    const std::string bytes = platform::EncodeIpcMessage({"FOREIGN", 0, 0, {}, 0});
    _exit(sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address),
                 sizeof address) == static_cast<ssize_t>(bytes.size()) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's send went out";
  // Sent after the child has ended, so it queues behind the foreign message. Once OWN has arrived,
  // a FOREIGN that was let through would already be in the inbox.
  ASSERT_TRUE(platform::SendIpcMessage(receiver->Id(), {"OWN", 0, 0, {}, 0}));
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return !inbox.empty() && inbox.back().name == "OWN"; }));
  for (const IpcMessage& message : inbox) EXPECT_NE(message.name, "FOREIGN");
}

// The pid in the name keeps test runs side by side from meeting in the system-wide namespace.
// Index 287 is the last byte of the 288, so seeing 0x5A there through the second mapping proves
// that the whole block is shared.
TEST(SharedBlock, IsMadeOnceAndOpenedOnlyWhenPrivateAndLargeEnough) {
  const std::string name = "test-block-" + std::to_string(getpid());
  auto block = platform::SharedBlock::Create(name, 288);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(platform::SharedBlock::Create(name, 288), nullptr) << "never two blocks of one name";
  block->Data()[287] = 0x5A;

  auto opened = platform::SharedBlock::Open(name, 288);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Data()[287], 0x5A);
  EXPECT_EQ(platform::SharedBlock::Open(name, 289), nullptr) << "smaller than the layout";

  const std::string systemName = platform::SharedObjectName(name);
  const int fd = shm_open(systemName.c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0);
  // Changes the mode behind the block's back; Open looks at the object's permissions, not just at
  // its name and size.
  fchmod(fd, 0644);
  close(fd);
  EXPECT_EQ(platform::SharedBlock::Open(name, 288), nullptr) << "readable by others";

  block.reset();
  EXPECT_EQ(platform::SharedBlock::Open(name, 288), nullptr) << "the creator removed the name";
  // An empty name, one with a slash and one of 300 characters cannot name a shared object, and an
  // empty result says so.
  for (const std::string& bad : {std::string(), std::string("a/b"), std::string(300, 'x')}) {
    EXPECT_TRUE(platform::SharedObjectName(bad).empty()) << bad;
  }
}

TEST(SharedBlockFile, IsMadeOnceAndReadShortNotFaultingWhenItShrinks) {
  const std::string name = "test-block-file-" + std::to_string(getpid());
  auto block = platform::SharedBlockFile::Create(name, 4096);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(platform::SharedBlockFile::Create(name, 4096), nullptr) << "never two blocks of one name";
  ASSERT_TRUE(block->Write(4000, "abc", 3));
  auto opened = platform::SharedBlockFile::Open(name);
  ASSERT_NE(opened, nullptr);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(opened->Read(4000, 3, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
  EXPECT_EQ(opened->Size(), 4096);

  // Shrinks the object from 4096 to 100 bytes while it is open. Touching a mapping beyond the new
  // end would raise SIGBUS, so the reader has to get a plain false instead.
  const int fd = shm_open(platform::SharedObjectName(name).c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 100), 0);
  EXPECT_FALSE(opened->Read(0, 4096, bytes)) << "the block shrank under the reader";
  fchmod(fd, 0660);
  close(fd);
  EXPECT_EQ(platform::SharedBlockFile::Open(name), nullptr) << "open to the group";
  block.reset();
  EXPECT_EQ(platform::SharedBlockFile::Open(name), nullptr) << "the creator removed the name";
}

TEST(NamedEvent, IsMadeOnlyAnewAndOpenedOnlyWhenPrivate) {
  const std::string name = "test-event-squat-" + std::to_string(getpid());
  const std::string systemName = platform::SharedObjectName(name);
  // Another process got there first, with an event anyone may use.
  const mode_t old = umask(0);
  // The umask is cleared around this call because it would otherwise take bits away from 0666.
  // Create must then fail because the name exists, and Open because others may use the event.
  sem_t* squatted = sem_open(systemName.c_str(), O_CREAT | O_EXCL, 0666, 0);
  umask(old);
  ASSERT_NE(squatted, SEM_FAILED);
  EXPECT_EQ(platform::NamedEvent::Create(name), nullptr);
  EXPECT_EQ(platform::NamedEvent::Open(name), nullptr);
  // Closing gives back just this handle; the name stays until it is unlinked, and Create needs it
  // gone.
  sem_close(squatted);
  sem_unlink(systemName.c_str());

  auto made = platform::NamedEvent::Create(name);
  ASSERT_NE(made, nullptr);
  auto opened = platform::NamedEvent::Open(name);
  ASSERT_NE(opened, nullptr);
  made->Set();
  EXPECT_TRUE(opened->IsSet());
  made->Unlink();
  EXPECT_EQ(platform::NamedEvent::Open(name), nullptr);
}

// The event is set twice, yet waiting does not use it up and a single Reset clears it, unlike a
// plain semaphore that counts each post.
TEST(NamedEvent, StaysSetUntilResetAndAWaitEndsAtItsLimit) {
  auto event = platform::NamedEvent::Create("test-event-" + std::to_string(getpid()));
  ASSERT_NE(event, nullptr);
  EXPECT_FALSE(event->IsSet());
  EXPECT_FALSE(event->Wait(20ms));
  event->Set();
  event->Set();
  EXPECT_TRUE(event->Wait(20ms));
  EXPECT_TRUE(event->Wait(20ms)) << "a manual-reset event stays set";
  event->Reset();
  EXPECT_FALSE(event->IsSet());
  event->Unlink();
}

}  // namespace
