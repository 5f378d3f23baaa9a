#pragma once
// ICMP echo ("ping") for one IPv4 address at a time. An unprivileged ICMP datagram socket
// is used where the system allows it, a raw socket where the process may open one;
// with neither, ping is not available.

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace platform {

struct EchoReply {
  in_addr_t address = 0;  // network byte order, as the reply came from
  uint32_t status = 0;    // 0: success
  uint32_t roundTripMs = 0;
};

class IcmpEchoSocket {
 public:
  // Nothing when the system permits neither socket kind.
  static std::unique_ptr<IcmpEchoSocket> Open();
  ~IcmpEchoSocket();
  IcmpEchoSocket(const IcmpEchoSocket&) = delete;
  IcmpEchoSocket& operator=(const IcmpEchoSocket&) = delete;

  // Sends one echo request with `payload` and waits up to `timeout` for its reply.
  std::optional<EchoReply> Echo(in_addr_t address, std::span<const uint8_t> payload,
                                std::chrono::milliseconds timeout);

 private:
  IcmpEchoSocket(int fd, bool raw) : fd_(fd), raw_(raw) {}

  int fd_;
  bool raw_;
  uint16_t identifier_ = 0;
  uint16_t sequence_ = 0;
};

// 0 when ping can work in this process, 1 when no ICMP socket may be opened. Probed once.
int IcmpAvailabilityCode();

}  // namespace platform
