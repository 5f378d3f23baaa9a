#pragma once
// The delayed selection's timer on the program's event loop.

#include "ftp/app/model/ModelPorts.h"
#include "platform/loop/MessageLoop.h"

class CLoopOneShotTimer : public COneShotTimer {
 public:
  CLoopOneShotTimer();
  void Start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override;
  void Cancel() override;

 private:
  std::function<void()> onTimeout_;
  platform::Timer timer_;
};
