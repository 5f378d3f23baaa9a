#pragma once
// Plain blocking sockets on loopback that play the other side of a connection in tests.

#include <cstdint>
#include <string>

namespace net_test {

// A listening socket on a loopback address with a port the system picked.
class LoopbackListener {
 public:
  explicit LoopbackListener(const std::string& address = "127.0.0.1", uint16_t port = 0);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  bool IsListening() const { return fd_ >= 0; }
  uint16_t Port() const { return port_; }
  // The next connection, or -1 when none arrives within a few seconds.
  int Accept();
  // Whether a connection is waiting right now.
  bool HasPendingConnection() const;

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// Blocking helpers on a connected descriptor.
bool SendAll(int fd, const std::string& data);
std::string ReceiveUntilEnd(int fd);
// Closes with a reset instead of a graceful end.
void ResetAndClose(int fd);
uint16_t LocalPortOf(int fd);

}  // namespace net_test
