#pragma once
// Host-name lookup off the loop's thread. Each lookup runs the resolver on a thread of its
// own and posts the result to the loop. Nothing ever waits for a lookup: whoever asked and
// lost interest simply ignores the late result (the delivery carries what it needs to tell).

#include "platform/net/Endpoint.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct LookupResult {
  int gaiError = 0;     // 0 or a getaddrinfo code (EAI_...)
  int systemError = 0;  // errno when gaiError is EAI_SYSTEM
  std::vector<Endpoint> addresses;  // IPv4 addresses first; ports are 0
};

// Turns a host name into addresses. Runs on a worker thread and may block for as long as the
// name service takes; it must not touch the loop's objects.
class HostResolver {
 public:
  virtual ~HostResolver() = default;
  virtual LookupResult Resolve(const std::string& host) = 0;
};

// The system's resolver (getaddrinfo).
std::shared_ptr<HostResolver> SystemHostResolver();

// Starts a lookup; `deliver` runs later on the loop's thread with the result. The resolver
// is kept alive by the worker for as long as it runs. Returns false, and never calls
// `deliver`, when no worker thread could be started.
bool StartHostLookup(std::shared_ptr<HostResolver> resolver, std::string host,
                     std::function<void(LookupResult)> deliver);

}  // namespace platform
