#include "platform/icmp/IcmpEcho.h"

#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

uint16_t Checksum(const uint8_t* data, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < length; i += 2) sum += uint32_t(data[i]) << 8 | data[i + 1];
  if (length % 2) sum += uint32_t(data[length - 1]) << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

std::atomic<uint16_t> nextIdentifier{static_cast<uint16_t>(getpid())};

}  // namespace

std::unique_ptr<IcmpEchoSocket> IcmpEchoSocket::Open() {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  bool raw = false;
  if (fd < 0) {
    fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    raw = true;
  }
  if (fd < 0) return nullptr;
  std::unique_ptr<IcmpEchoSocket> echo(new IcmpEchoSocket(fd, raw));
  echo->identifier_ = nextIdentifier++;
  return echo;
}

IcmpEchoSocket::~IcmpEchoSocket() { close(fd_); }

std::optional<EchoReply> IcmpEchoSocket::Echo(in_addr_t address, std::span<const uint8_t> payload,
                                              std::chrono::milliseconds timeout) {
  const uint16_t sequence = ++sequence_;
  icmphdr header{};
  header.type = ICMP_ECHO;
  header.un.echo.id = htons(identifier_);
  header.un.echo.sequence = htons(sequence);
  const auto* headerBytes = reinterpret_cast<const uint8_t*>(&header);
  std::vector<uint8_t> packet(headerBytes, headerBytes + sizeof header);
  packet.insert(packet.end(), payload.begin(), payload.end());
  const uint16_t sum = Checksum(packet.data(), packet.size());
  packet[2] = uint8_t(sum >> 8);
  packet[3] = uint8_t(sum & 0xFF);

  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr.s_addr = address;
  const auto sent = Clock::now();
  if (sendto(fd_, packet.data(), packet.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&peer),
             sizeof peer) < 0) {
    return std::nullopt;
  }
  const auto deadline = sent + timeout;
  uint8_t buffer[1500];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd watch{fd_, POLLIN, 0};
    if (poll(&watch, 1, int(left.count())) <= 0) continue;
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t got = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                                 &fromLength);
    if (got <= 0) continue;
    size_t offset = 0;
    if (raw_) {
      // A raw socket sees every ICMP packet with its IP header, including our own
      // request on loopback; only our echo reply counts.
      if (size_t(got) < sizeof(iphdr)) continue;
      offset = size_t(reinterpret_cast<const iphdr*>(buffer)->ihl) * 4;
    }
    if (size_t(got) < offset + sizeof(icmphdr)) continue;
    icmphdr reply;
    std::memcpy(&reply, buffer + offset, sizeof reply);
    if (reply.type != ICMP_ECHOREPLY || ntohs(reply.un.echo.sequence) != sequence) continue;
    // The kernel gives a datagram socket its own identifier and filters by it.
    if (raw_ && ntohs(reply.un.echo.id) != identifier_) continue;
    if (from.sin_addr.s_addr != address) continue;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    return EchoReply{from.sin_addr.s_addr, 0, static_cast<uint32_t>(elapsed.count())};
  }
}

int IcmpAvailabilityCode() {
  static const int code = IcmpEchoSocket::Open() ? 0 : 1;
  return code;
}

}  // namespace platform
