#pragma once
// ICMP echo ("ping") for one IPv4 or IPv6 address at a time. An unprivileged ICMP datagram
// socket is used where the system allows it, a raw socket where the process may open one;
// with neither, ping is not available.

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform {

// An IPv4 or IPv6 host address.
struct IpAddress {
  IpAddress() = default;
  // IPv4, in network byte order.
  IpAddress(in_addr_t v4);
  static IpAddress V6(const in6_addr& v6);
  // A numeric IPv4 (dotted) or IPv6 (colons) address; nothing for anything else.
  static std::optional<IpAddress> Parse(const std::string& text);

  int family = AF_INET;
  std::array<uint8_t, 16> bytes{};  // the first four for IPv4

  bool operator==(const IpAddress& other) const = default;
  std::string ToString() const;
};

struct EchoReply {
  IpAddress address;  // as the reply came from
  uint32_t status = 0;  // 0: success
  uint32_t roundTripMs = 0;
};

class IcmpEchoSocket {
 public:
  // A socket for `family` (AF_INET or AF_INET6); nothing when the system permits neither
  // socket kind.
  static std::unique_ptr<IcmpEchoSocket> Open(int family = AF_INET);
  ~IcmpEchoSocket();
  IcmpEchoSocket(const IcmpEchoSocket&) = delete;
  IcmpEchoSocket& operator=(const IcmpEchoSocket&) = delete;

  int Family() const { return family_; }
  // Sends one echo request with `payload` and waits up to `timeout` for its reply. The
  // address must be of the socket's family.
  std::optional<EchoReply> Echo(const IpAddress& address, std::span<const uint8_t> payload,
                                std::chrono::milliseconds timeout);

 private:
  IcmpEchoSocket(int fd, int family, bool raw) : fd_(fd), family_(family), raw_(raw) {}

  int fd_;
  int family_;
  bool raw_;
  uint16_t identifier_ = 0;
  uint16_t sequence_ = 0;
};

// 0 when ping can work in this process, 1 when no ICMP socket may be opened. Probed once.
int IcmpAvailabilityCode();

}  // namespace platform
