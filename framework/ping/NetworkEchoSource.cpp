/*
 * Answers the ping worker from the system: getaddrinfo turns a name into one address and an
 * official name, and an ICMP socket of the matching address family carries the echoes. Each
 * family's socket is opened on its first echo and kept for later ones. Nothing here locks, so
 * calls to Echo on one object must not overlap.
 */
#include "framework/ping/EchoSource.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace framework {
namespace {

// The echo data every request carries.
constexpr char kPayload[] = "012345678901234567890123456789";

class NetworkEchoSource : public CEchoSource {
 public:
  std::optional<ResolvedHost> LookUp(const std::string& name) override {
    addrinfo hints{};
    // IPv4 and IPv6 alike, in the order the resolver prefers them.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_RAW;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
      return std::nullopt;
    }
    ResolvedHost host;
    // Only the first entry of the list is used; further addresses are not tried.
    if (found->ai_family == AF_INET6) {
      host.address = platform::IpAddress::V6(reinterpret_cast<const sockaddr_in6*>(found->ai_addr)->sin6_addr);
    } else {
      host.address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    }
    host.officialName = found->ai_canonname ? found->ai_canonname : name;
    // Address and name have been copied by now, since the list owns the memory they came from.
    freeaddrinfo(found);
    return host;
  }

  std::optional<platform::EchoReply> Echo(const platform::IpAddress& address,
                                          std::chrono::milliseconds timeout) override {
    std::unique_ptr<platform::IcmpEchoSocket>& socket = address.family == AF_INET6 ? socket6_ : socket4_;
    if (!socket) socket = platform::IcmpEchoSocket::Open(address.family);
    // A failed open leaves the pointer null, so the next echo tries again.
    if (!socket) return std::nullopt;
    const auto* data = reinterpret_cast<const uint8_t*>(kPayload);
    return socket->Echo(address, {data, std::strlen(kPayload)}, timeout);
  }

 private:
  std::unique_ptr<platform::IcmpEchoSocket> socket4_;
  std::unique_ptr<platform::IcmpEchoSocket> socket6_;
};

}  // namespace

std::shared_ptr<CEchoSource> MakeNetworkEchoSource() { return std::make_shared<NetworkEchoSource>(); }

}  // namespace framework
