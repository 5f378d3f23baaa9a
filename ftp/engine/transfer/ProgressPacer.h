#pragma once
// Paces progress reports: an owner redraws on each one, and at loopback speed a report per
// block would cost more than the transfer itself.

#include <chrono>
#include <optional>

namespace transfer {

class CProgressPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kInterval{50};

  // Starts a new file: its first block is reported at once.
  void Restart() { last_.reset(); }
  // True when a report is due now; the caller then reports.
  bool Due(Clock::time_point now = Clock::now()) {
    if (last_ && now - *last_ < kInterval) return false;
    last_ = now;
    return true;
  }

 private:
  std::optional<Clock::time_point> last_;
};

}  // namespace transfer
