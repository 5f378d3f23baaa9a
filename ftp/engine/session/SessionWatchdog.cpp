#include "ftp/engine/session/SessionWatchdog.h"

#include <algorithm>

CSessionWatchdog::CSessionWatchdog(std::function<void()> onSilence)
    : onSilence_(std::move(onSilence)), timer_([this] { Check(); }) {}

void CSessionWatchdog::SetTimeout(std::chrono::milliseconds timeout) {
  timeout_ = std::max(timeout, std::chrono::milliseconds(0));
  if (timeout_.count() == 0) {
    timer_.Stop();
  } else if (watching_) {
    Touch();
  }
}

void CSessionWatchdog::Touch() {
  // Only a time stamp on the busy path; the timer is armed once and re-armed when it fires.
  lastSign_ = Clock::now();
  watching_ = true;
  if (timeout_.count() > 0 && !timer_.IsActive()) timer_.StartOnce(timeout_);
}

void CSessionWatchdog::Rest() {
  watching_ = false;
  timer_.Stop();
}

void CSessionWatchdog::Release() {
  if (holds_ > 0) --holds_;
  // The time spent on a question is not the server's silence.
  if (holds_ == 0 && watching_) Touch();
}

void CSessionWatchdog::Check() {
  if (!watching_ || timeout_.count() == 0) return;
  const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastSign_);
  if (Held() || silent < timeout_) {
    timer_.StartOnce(Held() ? timeout_ : timeout_ - silent);
    return;
  }
  watching_ = false;
  onSilence_();
}
