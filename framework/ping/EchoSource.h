#pragma once
// Where a ping worker gets its answers: a host-name lookup and ICMP echoes. The real one
// asks the resolver and the network; tests give scripted answers.

#include "platform/icmp/IcmpEcho.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace framework {

struct ResolvedHost {
  platform::IpAddress address;
  std::string officialName;
};

class CEchoSource {
 public:
  virtual ~CEchoSource() = default;
  virtual std::optional<ResolvedHost> LookUp(const std::string& name) = 0;
  // One echo request and its reply; nothing on timeout or when no echo can be sent.
  virtual std::optional<platform::EchoReply> Echo(const platform::IpAddress& address,
                                                  std::chrono::milliseconds timeout) = 0;
};

// getaddrinfo and the ICMP socket.
std::shared_ptr<CEchoSource> MakeNetworkEchoSource();

}  // namespace framework
