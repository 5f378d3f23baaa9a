#pragma once
// A socket address of either family, made from and shown as numeric text.

#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Endpoint {
 public:
  // A numeric IPv4 ("127.0.0.1") or IPv6 ("::1") address; nothing for a host name.
  static std::optional<Endpoint> FromNumeric(const std::string& text, uint16_t port);
  static Endpoint FromSockaddr(const sockaddr* address, socklen_t length);

  int Family() const { return storage_.ss_family; }
  std::string AddressText() const;
  uint16_t Port() const;
  void SetPort(uint16_t port);

  const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&storage_); }
  socklen_t Length() const { return length_; }

 private:
  sockaddr_storage storage_{};
  socklen_t length_ = 0;
};

}  // namespace platform
