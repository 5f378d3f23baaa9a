/*
 * Converts between numeric address text, raw sockaddr data and the Endpoint value that holds
 * either family. FromNumeric and FromSockaddr fill storage_ and length_; the accessors then choose
 * the IPv4 or IPv6 layout by the stored family, so an Endpoint of another family has empty text
 * and port 0.
 */
#include "platform/net/Endpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace platform {

std::optional<Endpoint> Endpoint::FromNumeric(const std::string& text, uint16_t port) {
  Endpoint endpoint;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&endpoint.storage_);
  // inet_pton accepts numeric text only, so a host name fails both attempts and the caller gets
  // nothing.
  if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    endpoint.length_ = sizeof(sockaddr_in);
    return endpoint;
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&endpoint.storage_);
  if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    endpoint.length_ = sizeof(sockaddr_in6);
    return endpoint;
  }
  return std::nullopt;
}

Endpoint Endpoint::FromSockaddr(const sockaddr* address, socklen_t length) {
  Endpoint endpoint;
  // Cut to the size of storage_ so that the copy cannot run past it; a 16-byte IPv4 address is
  // kept whole.
  const socklen_t kept = length < socklen_t(sizeof endpoint.storage_) ? length : socklen_t(sizeof endpoint.storage_);
  std::memcpy(&endpoint.storage_, address, kept);
  endpoint.length_ = kept;
  return endpoint;
}

std::string Endpoint::AddressText() const {
  char text[INET6_ADDRSTRLEN] = {};
  if (Family() == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage_)->sin_addr, text, sizeof text);
  } else if (Family() == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_addr, text, sizeof text);
  }
  return text;
}

uint16_t Endpoint::Port() const {
  // Ports are stored in network byte order and converted here and in SetPort.
  if (Family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage_)->sin_port);
  if (Family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_port);
  return 0;
}

void Endpoint::SetPort(uint16_t port) {
  if (Family() == AF_INET) reinterpret_cast<sockaddr_in*>(&storage_)->sin_port = htons(port);
  if (Family() == AF_INET6) reinterpret_cast<sockaddr_in6*>(&storage_)->sin6_port = htons(port);
}

}  // namespace platform
