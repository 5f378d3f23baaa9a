/*
 * Sends ICMP echo requests and waits for the reply that belongs to each. Open prefers a datagram
 * socket and falls back to a raw one; which kind it got decides later how Echo finds the ICMP
 * header and whether it compares the identifier. Echo blocks its caller, discarding unrelated
 * packets until a match arrives or the time is up. The sequence counter is plain per-socket state,
 * so one socket serves one caller at a time.
 */
#include "platform/icmp/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/icmp6.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Adds big-endian 16-bit words, folds the carries back in and inverts the result. The checksum
// field must be zero while summing. Bytes 08 00 00 00 00 01 00 01 add up to 0x0802, giving 0xF7FD.
uint16_t Checksum(const uint8_t* data, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < length; i += 2) sum += uint32_t(data[i]) << 8 | data[i + 1];
  // An odd last byte counts as the high half of a word padded with zero.
  if (length % 2) sum += uint32_t(data[length - 1]) << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

// Starting at the process id tells processes apart, and counting up tells sockets within one
// process apart, until the 16 bits wrap.
std::atomic<uint16_t> nextIdentifier{static_cast<uint16_t>(getpid())};

// The echo header is laid out alike in both families: type, code, checksum, identifier,
// sequence number.
struct EchoHeader {
  // The fields fill eight bytes without padding, so the struct can be copied straight to and from
  // a packet. The 16-bit fields are in network byte order.
  uint8_t type;
  uint8_t code;
  uint16_t checksum;
  uint16_t identifier;
  uint16_t sequence;
};

// Everything but AF_INET6 is read as IPv4. Port and IPv6 scope are dropped.
IpAddress FromSocketAddress(const sockaddr_storage& from) {
  if (from.ss_family == AF_INET6) return IpAddress::V6(reinterpret_cast<const sockaddr_in6&>(from).sin6_addr);
  return IpAddress(reinterpret_cast<const sockaddr_in&>(from).sin_addr.s_addr);
}

}  // namespace

// The other twelve bytes stay zero, which the member-wise comparison of addresses relies on.
IpAddress::IpAddress(in_addr_t v4) { std::memcpy(bytes.data(), &v4, sizeof v4); }

IpAddress IpAddress::V6(const in6_addr& v6) {
  IpAddress address;
  address.family = AF_INET6;
  std::memcpy(address.bytes.data(), &v6, sizeof v6);
  return address;
}

// Only text with a colon is tried as IPv6. Host names give nothing, and neither does an address
// with a scope such as "fe80::1%eth0".
std::optional<IpAddress> IpAddress::Parse(const std::string& text) {
  in6_addr v6{};
  if (text.find(':') != std::string::npos && inet_pton(AF_INET6, text.c_str(), &v6) == 1) return V6(v6);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return IpAddress(v4.s_addr);
  return std::nullopt;
}

std::string IpAddress::ToString() const {
  char text[INET6_ADDRSTRLEN] = {};
  return inet_ntop(family, bytes.data(), text, sizeof text) ? text : std::string();
}

std::unique_ptr<IcmpEchoSocket> IcmpEchoSocket::Open(int family) {
  const int protocol = family == AF_INET6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP);
  int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, protocol);
  bool raw = false;
  // The datagram kind was refused, so a raw socket is tried, which usually needs extra privileges.
  if (fd < 0) {
    fd = socket(family, SOCK_RAW | SOCK_CLOEXEC, protocol);
    raw = true;
  }
  if (fd < 0) return nullptr;
  std::unique_ptr<IcmpEchoSocket> echo(new IcmpEchoSocket(fd, family, raw));
  echo->identifier_ = nextIdentifier++;
  return echo;
}

IcmpEchoSocket::~IcmpEchoSocket() { close(fd_); }

std::optional<EchoReply> IcmpEchoSocket::Echo(const IpAddress& address, std::span<const uint8_t> payload,
                                              std::chrono::milliseconds timeout) {
  if (address.family != family_) return std::nullopt;
  const bool v6 = family_ == AF_INET6;
  // The first request carries 1. A late reply to an earlier request has another number and is
  // passed over below.
  const uint16_t sequence = ++sequence_;
  EchoHeader header{};
  header.type = v6 ? ICMP6_ECHO_REQUEST : ICMP_ECHO;
  header.identifier = htons(identifier_);
  header.sequence = htons(sequence);
  const auto* headerBytes = reinterpret_cast<const uint8_t*>(&header);
  std::vector<uint8_t> packet(headerBytes, headerBytes + sizeof header);
  packet.insert(packet.end(), payload.begin(), payload.end());
  // The kernel fills in the checksum of ICMPv6, which covers the addresses it chooses.
  if (!v6) {
    // Computed after the payload is appended, because it covers the payload too, and stored high
    // byte first at the header's checksum offset.
    const uint16_t sum = Checksum(packet.data(), packet.size());
    packet[2] = uint8_t(sum >> 8);
    packet[3] = uint8_t(sum & 0xFF);
  }

  sockaddr_storage peer{};
  socklen_t peerLength = 0;
  if (v6) {
    auto& to = reinterpret_cast<sockaddr_in6&>(peer);
    to.sin6_family = AF_INET6;
    std::memcpy(&to.sin6_addr, address.bytes.data(), sizeof to.sin6_addr);
    peerLength = sizeof to;
  } else {
    auto& to = reinterpret_cast<sockaddr_in&>(peer);
    to.sin_family = AF_INET;
    std::memcpy(&to.sin_addr, address.bytes.data(), sizeof to.sin_addr);
    peerLength = sizeof to;
  }
  // Taken before sending, so the round trip includes the send itself, and the deadline counts from
  // here.
  const auto sent = Clock::now();
  if (sendto(fd_, packet.data(), packet.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&peer),
             peerLength) < 0) {
    return std::nullopt;
  }
  const auto deadline = sent + timeout;
  const uint8_t replyType = v6 ? ICMP6_ECHO_REPLY : ICMP_ECHOREPLY;
  uint8_t buffer[1500];
  for (;;) {
    // Recomputed on each pass, so unrelated packets cannot stretch the wait. It rounds down to
    // whole milliseconds: a remainder below one counts as expired, and a zero timeout sends the
    // request but returns nothing.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd watch{fd_, POLLIN, 0};
    // A timeout, a signal or an error all go back to the deadline check, which ends the loop.
    if (poll(&watch, 1, int(left.count())) <= 0) continue;
    sockaddr_storage from{};
    socklen_t fromLength = sizeof from;
    const ssize_t got = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                                 &fromLength);
    if (got <= 0) continue;
    size_t offset = 0;
    if (raw_ && !v6) {
      // A raw IPv4 socket sees every ICMP packet with its IP header, including our own
      // request on loopback; only our echo reply counts. IPv6 raw sockets get no header.
      if (size_t(got) < sizeof(iphdr)) continue;
      // The header length is counted in 32-bit words: the usual 5 means 20 bytes, and options make
      // it longer.
      offset = size_t(reinterpret_cast<const iphdr*>(buffer)->ihl) * 4;
    }
    if (size_t(got) < offset + sizeof(EchoHeader)) continue;
    // Copied out because the byte buffer gives no alignment guarantee for the struct.
    EchoHeader reply;
    std::memcpy(&reply, buffer + offset, sizeof reply);
    if (reply.type != replyType || ntohs(reply.sequence) != sequence) continue;
    // The kernel gives a datagram socket its own identifier and filters by it.
    if (raw_ && ntohs(reply.identifier) != identifier_) continue;
    const IpAddress source = FromSocketAddress(from);
    // A reply sent from a different address than the one asked does not count.
    if (!(source == address)) continue;
    // Cut to whole milliseconds, so a fast reply reports 0.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    return EchoReply{source, 0, static_cast<uint32_t>(elapsed.count())};
  }
}

int IcmpAvailabilityCode() {
  // Opens an IPv4 socket just for the test and closes it at once. The static keeps the first
  // answer for the life of the process.
  static const int code = IcmpEchoSocket::Open() ? 0 : 1;
  return code;
}

}  // namespace platform
