#pragma once
// Messages between the suite's programs of one user. Each top window owns an endpoint: a
// Unix-domain datagram socket in the user's private runtime folder, known by a 32-bit id.
// A message is a registered name, two parameters and a small payload carried inline. The
// kernel vouches for the sender of every message, and messages from another user are
// dropped. Sending never waits: a receiver whose queue is full loses the message.

#include "platform/loop/MessageLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct IpcMessage {
  std::string name;
  int64_t first = 0;
  int64_t second = 0;
  std::string payload;
  // Filled in on receipt from the kernel's credentials of the sender.
  int32_t senderPid = 0;
};

inline constexpr size_t kMaxIpcNameLength = 255;
inline constexpr size_t kMaxIpcPayload = 16 * 1024;

// The folder that holds every endpoint of this user, made 0700 when it is missing; empty
// when it cannot be made private.
std::string IpcFolder();

class MessageEndpoint {
 public:
  using Handler = std::function<void(const IpcMessage&)>;

  // Opens an endpoint of this process with a fresh id; none when the folder or the socket
  // cannot be made.
  static std::unique_ptr<MessageEndpoint> Open(Handler handler);
  ~MessageEndpoint();
  MessageEndpoint(const MessageEndpoint&) = delete;
  MessageEndpoint& operator=(const MessageEndpoint&) = delete;

  uint32_t Id() const { return id_; }

 private:
  MessageEndpoint(int fd, uint32_t id, std::string path, Handler handler);
  void ReadMessages();

  int fd_;
  uint32_t id_;
  std::string path_;
  Handler handler_;
  std::unique_ptr<FdWatch> watch_;
};

// Sends to the endpoint `id`; false when there is none or it could not take the message
// now. An endpoint whose process has gone is removed on the way.
bool SendIpcMessage(uint32_t id, const IpcMessage& message);

// Sends to every live endpoint of this user but `except`; returns how many took it.
int BroadcastIpcMessage(const IpcMessage& message, uint32_t except = 0);

// The ids of the endpoints in the folder, live or not.
std::vector<uint32_t> ListIpcEndpoints();

// The framing on the wire, for tests of hostile input.
std::string EncodeIpcMessage(const IpcMessage& message);
std::optional<IpcMessage> DecodeIpcMessage(const std::string& bytes);

}  // namespace platform
