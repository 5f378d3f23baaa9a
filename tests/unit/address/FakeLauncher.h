#pragma once
// Records what would have been started instead of starting it.

#include "platform/process/ProcessLauncher.h"

#include <string>
#include <vector>

class FakeLauncher : public platform::ProcessLauncher {
 public:
  struct Start {
    std::string program;
    std::vector<std::string> arguments;
  };

  bool StartDetached(const std::string& program,
                     const std::vector<std::string>& arguments) override {
    starts.push_back({program, arguments});
    return succeed;
  }

  std::vector<Start> starts;
  bool succeed = true;
};
