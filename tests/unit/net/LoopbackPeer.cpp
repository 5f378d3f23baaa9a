/*
 * Blocking POSIX sockets play the remote end for the socket tests. A listener binds a numeric
 * address and reads back its port, tests take connections from it as plain descriptors, and free
 * functions send, receive, reset or query those. Waits for a connection are bounded by poll, while
 * sending and receiving block as long as the other side makes them.
 */
#include "tests/unit/net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace net_test {
namespace {

// Returns the length to pass to bind, or 0 when the text is neither numeric form. For example ::1
// fails the IPv4 parse and is then stored as a sockaddr_in6.
socklen_t FillAddress(const std::string& address, uint16_t port, sockaddr_storage& storage) {
  std::memset(&storage, 0, sizeof storage);
  auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
  if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    return sizeof(sockaddr_in);
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
  if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    return sizeof(sockaddr_in6);
  }
  return 0;
}

uint16_t PortOf(const sockaddr_storage& storage) {
  if (storage.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
  return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
}

}  // namespace

LoopbackListener::LoopbackListener(const std::string& address, uint16_t port) {
  sockaddr_storage storage;
  const socklen_t length = FillAddress(address, port, storage);
  // Every early return leaves fd_ at -1, which is how IsListening reports a failed setup.
  if (length == 0) return;
  const int fd = socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  const int on = 1;
  // This must be set before bind to help there, as it lets a fixed port be reused while old
  // connections on it are still in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return;
  }
  socklen_t boundLength = sizeof storage;
  // For port 0 the kernel chooses the number during setup, so it is read back from the socket.
  getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &boundLength);
  fd_ = fd;
  port_ = PortOf(storage);
}

LoopbackListener::~LoopbackListener() {
  if (fd_ >= 0) close(fd_);
}

int LoopbackListener::Accept() {
  pollfd watch{fd_, POLLIN, 0};
  // accept alone could block forever if no client comes. The caller owns the returned descriptor.
  if (poll(&watch, 1, 5000) != 1) return -1;
  return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

bool LoopbackListener::HasPendingConnection() const {
  pollfd watch{fd_, POLLIN, 0};
  // A zero timeout only looks at the queue, so the connection stays there for a later Accept.
  return poll(&watch, 1, 0) == 1;
}

bool SendAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // A send may take only part of the data, hence the loop and offset. MSG_NOSIGNAL turns a
    // vanished peer into an error return instead of a SIGPIPE that would end the test process.
    const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

std::string ReceiveUntilEnd(int fd) {
  std::string data;
  char buffer[65536];
  ssize_t n;
  while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) data.append(buffer, size_t(n));
  return data;
}

void ResetAndClose(int fd) {
  // Lingering switched on with a time of zero makes close discard unsent data and send a reset.
  linger hard{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  close(fd);
}

uint16_t LocalPortOf(int fd) {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length);
  return PortOf(storage);
}

}  // namespace net_test
