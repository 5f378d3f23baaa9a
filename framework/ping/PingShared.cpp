/*
 * Implements the waits between dialog and worker with one mutex and one condition variable. Both
 * signals are flags that stay set, so one sent before the wait is not lost. The dialog changes the
 * atomic flags first and then calls SignalStart, whose lock keeps a waiter from missing the
 * change.
 */
#include "framework/ping/PingShared.h"

namespace framework {

std::string CPingShared::Host() const {
  std::lock_guard lock(mutex_);
  return host_;
}

void CPingShared::SetHost(const std::string& host) {
  std::lock_guard lock(mutex_);
  host_ = host.substr(0, kMaxHostLength);
}

void CPingShared::SignalStart() {
  {
    std::lock_guard lock(mutex_);
    started_ = true;
  }
  wake_.notify_all();
}

void CPingShared::ResetStart() {
  std::lock_guard lock(mutex_);
  started_ = false;
}

void CPingShared::WaitForStart() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return started_; });
}

void CPingShared::WaitForStartUnlessChanged() {
  std::unique_lock lock(mutex_);
  started_ = false;
  // The atomic flags are tested too, since clearing started_ may have discarded the signal that
  // came with them.
  wake_.wait(lock, [this] { return started_ || restart || !run; });
}

void CPingShared::SignalReady() {
  {
    std::lock_guard lock(mutex_);
    ready_ = true;
  }
  wake_.notify_all();
}

void CPingShared::WaitForReady() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return ready_; });
}

}  // namespace framework
