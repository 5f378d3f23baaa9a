/*
 * Passes small named messages between processes of the same user over Unix datagram sockets. Each
 * endpoint is a socket file in a private folder, and its file name is the endpoint's id, so
 * listing the folder finds the receivers. Sending encodes the message and writes it to that file
 * without waiting; on the other side the watch wakes ReadMessages, which checks the sender,
 * decodes and calls the handler. EndpointPath and ListIpcEndpoints must agree on the file name,
 * and the encoder and decoder on the header offsets.
 */
#include "platform/ipc/MessageEndpoint.h"

#include "platform/xdg/XdgDirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace platform {
namespace {

constexpr uint32_t kMagic = 0x314D4C56;  // "VLM1"
// Magic, name length, first, second and payload length: 26 bytes, at offsets 0, 4, 6, 14 and 22,
// which DecodeIpcMessage uses as plain numbers.
constexpr size_t kHeader = 4 + 2 + 8 + 8 + 4;
constexpr size_t kMaxDatagram = kHeader + kMaxIpcNameLength + kMaxIpcPayload;

// Lowest byte first whatever the host's order: 0x0102 in two bytes gives 02 01. Higher bytes that
// do not fit are dropped.
void PutLe(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The caller must have checked that the bytes exist. The cast to unsigned keeps bytes from 0x80 up
// from spreading their sign into the value.
uint64_t GetLe(const std::string& in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t{static_cast<uint8_t>(in[at + i])} << (8 * i);
  return value;
}

// Id 0x2A gives "/0000002a.sock"; the fixed width is what ListIpcEndpoints checks for.
std::string EndpointPath(const std::string& folder, uint32_t id) {
  char name[32];
  std::snprintf(name, sizeof name, "/%08x.sock", id);
  return folder + name;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // A path that does not fit together with its ending zero is refused rather than cut, since a cut
  // path would name another file.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A folder of this user's alone: made 0700, and refused when someone else owns it or it
// lets others in.
bool MakePrivateFolder(const std::string& path) {
  // An existing entry is no failure yet; the checks below decide whether it can be used.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  // lstat does not follow links, so a symbolic link in the folder's place fails the directory
  // test.
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
    return false;
  }
  // A folder of our own with wider permissions is tightened; it is refused only if that fails.
  if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

// Returns 0 or an errno value. The socket does not block, so a receiver with a full queue makes
// the send fail instead of holding up the caller.
int SendTo(const std::string& path, const std::string& bytes) {
  sockaddr_un address{};
  if (!FillAddress(path, address)) return EINVAL;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return errno;
  const ssize_t sent = sendto(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // Read before close, which could overwrite errno.
  const int error = sent == static_cast<ssize_t>(bytes.size()) ? 0 : (sent < 0 ? errno : EMSGSIZE);
  close(fd);
  return error;
}

bool SendToEndpoint(const std::string& folder, uint32_t id, const std::string& bytes) {
  const std::string path = EndpointPath(folder, id);
  const int error = SendTo(path, bytes);
  // Nobody listens on a socket whose process has ended: the file is a leftover.
  if (error == ECONNREFUSED) unlink(path.c_str());
  return error == 0;
}

}  // namespace

std::string IpcFolder() {
  std::string base = RuntimeFolder();
  if (base.empty()) {
    base = CacheHome();
    // The result is not looked at: if the base folder is still absent, making the folder inside it
    // fails and the function returns an empty string.
    mkdir(base.c_str(), 0700);
  }
  const std::string folder = base + "/velmora";
  return MakePrivateFolder(folder) ? folder : std::string();
}

// Does not check lengths itself; SendIpcMessage enforces the limits first. The name "open" with a
// one-byte payload takes 26 + 4 + 1 = 31 bytes.
std::string EncodeIpcMessage(const IpcMessage& message) {
  std::string bytes;
  PutLe(bytes, kMagic, 4);
  PutLe(bytes, message.name.size(), 2);
  PutLe(bytes, static_cast<uint64_t>(message.first), 8);
  PutLe(bytes, static_cast<uint64_t>(message.second), 8);
  PutLe(bytes, message.payload.size(), 4);
  bytes += message.name;
  bytes += message.payload;
  return bytes;
}

std::optional<IpcMessage> DecodeIpcMessage(const std::string& bytes) {
  if (bytes.size() < kHeader || GetLe(bytes, 0, 4) != kMagic) return std::nullopt;
  const size_t nameLength = GetLe(bytes, 4, 2);
  const size_t payloadLength = GetLe(bytes, 22, 4);
  // The total must match exactly, so both cut-off messages and ones with extra bytes are rejected
  // before anything is copied out.
  if (nameLength == 0 || nameLength > kMaxIpcNameLength || payloadLength > kMaxIpcPayload ||
      bytes.size() != kHeader + nameLength + payloadLength) {
    return std::nullopt;
  }
  IpcMessage message;
  message.first = static_cast<int64_t>(GetLe(bytes, 6, 8));
  message.second = static_cast<int64_t>(GetLe(bytes, 14, 8));
  message.name = bytes.substr(kHeader, nameLength);
  message.payload = bytes.substr(kHeader + nameLength, payloadLength);
  return message;
}

std::unique_ptr<MessageEndpoint> MessageEndpoint::Open(Handler handler) {
  const std::string folder = IpcFolder();
  if (folder.empty()) return nullptr;
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const uint32_t id = random();
    // Open never hands out 0, so a caller can pass 0 to BroadcastIpcMessage to leave nobody out.
    if (id == 0) continue;
    const std::string path = EndpointPath(folder, id);
    sockaddr_un address{};
    // Every id gives a path of the same length, so trying another would not help.
    if (!FillAddress(path, address)) return nullptr;
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return nullptr;
    const int on = 1;
    // The socket file is created by bind with the mask in force, which here leaves nothing for
    // group and others. The mask belongs to the whole process and is put back right away.
    const mode_t old = umask(077);
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    umask(old);
    // Without SO_PASSCRED the kernel attaches no sender credentials, and ReadMessages would drop
    // every message. A failed bind, for instance because the file exists, leads to another id.
    if (bound == 0 && setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) == 0) {
      return std::unique_ptr<MessageEndpoint>(new MessageEndpoint(fd, id, path, std::move(handler)));
    }
    close(fd);
    // Removed only if this attempt created it; otherwise the file belongs to another endpoint.
    if (bound == 0) unlink(path.c_str());
  }
  return nullptr;
}

MessageEndpoint::MessageEndpoint(int fd, uint32_t id, std::string path, Handler handler)
    : fd_(fd), id_(id), path_(std::move(path)), handler_(std::move(handler)) {
  // The callback holds a pointer to this object, which therefore must stay at its address as long
  // as the watch lives.
  watch_ = std::make_unique<FdWatch>(fd_, WatchKind::Read, [this] { ReadMessages(); });
}

MessageEndpoint::~MessageEndpoint() {
  // The watch goes first, so that it never watches a closed descriptor whose number may already be
  // in use again.
  watch_.reset();
  close(fd_);
  unlink(path_.c_str());
}

void MessageEndpoint::ReadMessages() {
  // Read what is queued now; a handler may destroy the endpoint, so nothing of it is
  // touched after a handler has run.
  std::string buffer(kMaxDatagram + 1, '\0');
  // Room for exactly one set of credentials, aligned because the CMSG macros read it as cmsghdr.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
  iovec part{buffer.data(), buffer.size()};
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  const ssize_t received = recvmsg(fd_, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
  if (received < 0) return;
  std::optional<ucred> sender;
  for (cmsghdr* item = CMSG_FIRSTHDR(&header); item != nullptr; item = CMSG_NXTHDR(&header, item)) {
    if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_CREDENTIALS) {
      ucred credentials{};
      std::memcpy(&credentials, CMSG_DATA(item), sizeof credentials);
      sender = credentials;
    }
  }
  // Drops messages without credentials, from another user, or too long for the buffer.
  if (!sender || sender->uid != getuid() || (header.msg_flags & MSG_TRUNC) != 0) return;
  buffer.resize(static_cast<size_t>(received));
  std::optional<IpcMessage> message = DecodeIpcMessage(buffer);
  if (!message) return;
  // Comes from the kernel's credentials; the encoded message has no field for it.
  message->senderPid = sender->pid;
  // One message per wake-up keeps a flood from holding the loop; the watch fires again
  // while more are queued.
  const Handler handler = handler_;
  // Calls a local copy, which stays alive even if the handler destroys the endpoint along with its
  // handler_ member.
  handler(*message);
}

// Applies the same limits as DecodeIpcMessage, so what is sent is not refused for its lengths.
// True means the message was queued at the receiver, not that it was handled.
bool SendIpcMessage(uint32_t id, const IpcMessage& message) {
  const std::string folder = IpcFolder();
  if (folder.empty() || message.name.empty() || message.name.size() > kMaxIpcNameLength ||
      message.payload.size() > kMaxIpcPayload) {
    return false;
  }
  return SendToEndpoint(folder, id, EncodeIpcMessage(message));
}

int BroadcastIpcMessage(const IpcMessage& message, uint32_t except) {
  int reached = 0;
  // The ids are collected before the first send, so sends that remove leftover files do not
  // disturb the directory walk.
  for (uint32_t id : ListIpcEndpoints()) {
    if (id != except && SendIpcMessage(id, message)) ++reached;
  }
  return reached;
}

// May include endpoints whose process has ended; those show up only when a send to them is
// refused.
std::vector<uint32_t> ListIpcEndpoints() {
  std::vector<uint32_t> ids;
  const std::string folder = IpcFolder();
  if (folder.empty()) return ids;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return ids;
  while (const dirent* entry = readdir(dir)) {
    unsigned id = 0;
    char rest[8] = {};
    // Eight digits, a dot and "sock" make 13 characters. The length check rejects short forms like
    // "2a.sock", which the scan alone would accept.
    if (std::sscanf(entry->d_name, "%8x.%5s", &id, rest) == 2 && std::strcmp(rest, "sock") == 0 &&
        std::strlen(entry->d_name) == 13) {
      ids.push_back(id);
    }
  }
  closedir(dir);
  return ids;
}

}  // namespace platform
