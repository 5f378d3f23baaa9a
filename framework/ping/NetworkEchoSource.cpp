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
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_RAW;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
      return std::nullopt;
    }
    ResolvedHost host;
    host.address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    host.officialName = found->ai_canonname ? found->ai_canonname : name;
    freeaddrinfo(found);
    return host;
  }

  std::optional<platform::EchoReply> Echo(in_addr_t address,
                                          std::chrono::milliseconds timeout) override {
    if (!socket_) socket_ = platform::IcmpEchoSocket::Open();
    if (!socket_) return std::nullopt;
    const auto* data = reinterpret_cast<const uint8_t*>(kPayload);
    return socket_->Echo(address, {data, std::strlen(kPayload)}, timeout);
  }

 private:
  std::unique_ptr<platform::IcmpEchoSocket> socket_;
};

}  // namespace

std::shared_ptr<CEchoSource> MakeNetworkEchoSource() { return std::make_shared<NetworkEchoSource>(); }

}  // namespace framework
