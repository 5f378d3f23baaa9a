/*
 * Answers lookups from a map and echoes with a fixed reply, so a worker thread can be driven
 * without a network. Both calls take the same mutex. The condition variable serves two directions:
 * Echo announces its arrival on it, then waits on it until Release clears holdEchoes.
 */
#pragma once
#include "framework/ping/EchoSource.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace framework {

// Scripted lookups and echoes; an echo can be held until the test lets it go.
class FakeEchoSource : public CEchoSource {
 public:
  std::optional<ResolvedHost> LookUp(const std::string& name) override {
    std::lock_guard lock(mutex);
    lookups.push_back(name);
    auto it = names.find(name);
    if (it == names.end()) return std::nullopt;
    return it->second;
  }
  std::optional<platform::EchoReply> Echo(const platform::IpAddress& address,
                                          std::chrono::milliseconds) override {
    std::unique_lock lock(mutex);
    ++echoes;
    held.notify_all();
    // Waiting gives up the mutex, so a test can lock it and read echoes while this call is held.
    held.wait(lock, [this] { return !holdEchoes; });
    if (!answering) return std::nullopt;
    return platform::EchoReply{address, 0, 7};
  }
  void Release() {
    {
      std::lock_guard lock(mutex);
      holdEchoes = false;
    }
    held.notify_all();
  }

  std::mutex mutex;
  std::condition_variable held;
  std::map<std::string, ResolvedHost> names;
  std::vector<std::string> lookups;
  int echoes = 0;
  bool answering = true;
  bool holdEchoes = false;
};

}  // namespace framework
