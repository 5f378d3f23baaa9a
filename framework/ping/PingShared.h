#pragma once
// What a ping dialog and its worker thread share. The dialog writes the host and the run
// and restart flags; the worker writes the official host name back. Both hold it, so the
// worker may still look at the run flag after the dialog is gone.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace framework {

enum class PingState {
  None = 0,
  Resolving = 1,
  UnknownHost = 2,
  Resolved = 3,
  Reply = 4,
  NoReply = 5,
  NumericAddress = 6,
};

class CPingShared {
 public:
  static constexpr size_t kMaxHostLength = 255;

  std::string Host() const;
  void SetHost(const std::string& host);  // cut to kMaxHostLength

  std::atomic<bool> run{false};
  std::atomic<bool> restart{false};
  // Counts the hosts the dialog has started; events carry the one they were made for, so
  // that late results of a dropped host are not shown.
  std::atomic<int> generation{0};

  // The start event: manual reset; waiting stops early once the dialog no longer wants
  // this host pinged.
  void SignalStart();
  void ResetStart();
  void WaitForStart();
  void WaitForStartUnlessChanged();
  // Sleeps until `deadline` or until pinging this host should stop.
  template <typename TimePoint>
  void SleepUntil(TimePoint deadline) {
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, deadline, [this] { return !run || restart; });
  }

  void SignalReady();
  void WaitForReady();

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::string host_;
  bool started_ = false;
  bool ready_ = false;
};

}  // namespace framework
