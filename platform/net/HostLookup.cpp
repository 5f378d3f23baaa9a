/*
 * Resolves host names on detached worker threads and hands each result back through PostCall.
 * StartHostLookup moves the resolver, host and callback into the thread, so the worker depends on
 * nothing the caller owns.
 */
#include "platform/net/HostLookup.h"

#include "platform/loop/MessageLoop.h"

#include <netdb.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

namespace platform {
namespace {

class GetAddrInfoResolver final : public HostResolver {
 public:
  LookupResult Resolve(const std::string& host) override {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    LookupResult result;
    result.gaiError = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (result.gaiError != 0) {
      // Read at once, before another call can change errno.
      result.systemError = errno;
      return result;
    }
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
      if (entry->ai_family == AF_INET || entry->ai_family == AF_INET6)
        result.addresses.push_back(Endpoint::FromSockaddr(entry->ai_addr, entry->ai_addrlen));
    }
    freeaddrinfo(list);
    // FTP's PORT and PASV speak IPv4, so a name with both kinds of address connects by IPv4.
    std::stable_partition(result.addresses.begin(), result.addresses.end(),
                          [](const Endpoint& e) { return e.Family() == AF_INET; });
    // A lookup that succeeded without a usable address is reported as an unknown name, so a
    // gaiError of 0 means at least one address.
    if (result.addresses.empty()) result.gaiError = EAI_NONAME;
    return result;
  }
};

}  // namespace

std::shared_ptr<HostResolver> SystemHostResolver() {
  static const auto resolver = std::make_shared<GetAddrInfoResolver>();
  return resolver;
}

bool StartHostLookup(std::shared_ptr<HostResolver> resolver, std::string host,
                     std::function<void(LookupResult)> deliver) {
  try {
    // Detached: a hung name service must never hold up whoever closes the socket.
    std::thread([resolver = std::move(resolver), host = std::move(host),
                 deliver = std::move(deliver)]() mutable {
      LookupResult result = resolver->Resolve(host);
      PostCall([deliver = std::move(deliver), result = std::move(result)]() mutable {
        deliver(std::move(result));
      });
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace platform
