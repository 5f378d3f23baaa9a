#pragma once
// The handler lookup of the programs: the handlers published in the machine-wide handler
// registry, started with an argument vector.

#include "framework/textview/HandlerLookup.h"
#include "platform/process/ProcessLauncher.h"

namespace framework {

class CRegistryHandlerLookup : public CHandlerLookup {
 public:
  explicit CRegistryHandlerLookup(platform::ProcessLauncher& launcher) : launcher_(launcher) {}
  HandlerLookupResult FindHandlers(const std::string& word) override;
  bool LaunchHandler(const std::string& identifier, const std::string& word) override;

 private:
  platform::ProcessLauncher& launcher_;
};

}  // namespace framework
