#pragma once
// Watches a session for silence. While the engine has a command under way, every
// notification of one of its sockets counts as a sign of life; when none came for the idle
// timeout (the connect, the greeting, a reply, a TLS handshake or the data of a transfer),
// the watchdog calls its owner. It never fires while the user is being asked something.

#include "platform/loop/MessageLoop.h"

#include <chrono>
#include <functional>

class CSessionWatchdog {
 public:
  using Clock = std::chrono::steady_clock;

  explicit CSessionWatchdog(std::function<void()> onSilence);

  // Zero switches the watch off.
  void SetTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds Timeout() const { return timeout_; }

  // A command started, or a socket spoke: the silence starts again from now.
  void Touch();
  // Nothing is under way any more: the watch rests until the next Touch.
  void Rest();
  // While held (prompts may nest), silence does not count.
  void Hold() { ++holds_; }
  void Release();
  bool Held() const { return holds_ > 0; }

 private:
  void Check();

  std::function<void()> onSilence_;
  std::chrono::milliseconds timeout_{0};
  Clock::time_point lastSign_{};
  bool watching_ = false;
  int holds_ = 0;
  platform::Timer timer_;
};
