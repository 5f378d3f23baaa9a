#include "ftp/app/model/LoopOneShotTimer.h"

CLoopOneShotTimer::CLoopOneShotTimer()
    : timer_([this] {
        // The callback may start the timer again, which replaces onTimeout_.
        auto fire = std::move(onTimeout_);
        onTimeout_ = nullptr;
        if (fire) fire();
      }) {}

void CLoopOneShotTimer::Start(std::chrono::milliseconds delay, std::function<void()> onTimeout) {
  onTimeout_ = std::move(onTimeout);
  timer_.StartOnce(delay);
}

void CLoopOneShotTimer::Cancel() {
  timer_.Stop();
  onTimeout_ = nullptr;
}
