#pragma once
// The one event loop of a program: file-descriptor watches, timers and calls posted from
// any thread, all run on the loop's thread. It sits on Qt's loop so that the same code runs
// under QCoreApplication (tests, command-line harnesses) and QApplication (the programs).

#include <chrono>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace platform {

enum class WatchKind { Read, Write, Exception };

// Calls back whenever the descriptor is ready for the watched kind. Readiness is level
// triggered: a watch whose readiness nobody consumes must be disabled, or it fires again at
// once. The watch does not own the descriptor.
class FdWatch {
 public:
  FdWatch(int fd, WatchKind kind, std::function<void()> onReady);
  ~FdWatch();
  FdWatch(const FdWatch&) = delete;
  FdWatch& operator=(const FdWatch&) = delete;

  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  int Fd() const { return fd_; }

 private:
  int fd_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// A one-shot or repeating timer on the loop's thread. Stopping it, or destroying it, from
// inside its own callback is allowed.
class Timer {
 public:
  explicit Timer(std::function<void()> onTimeout);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void StartOnce(std::chrono::milliseconds delay);
  void StartRepeating(std::chrono::milliseconds interval);
  void Stop();
  bool IsActive() const;

 private:
  std::unique_ptr<QTimer> timer_;
};

// Runs `call` on the loop's thread after the current handler has returned. Safe to call
// from any thread; calls posted from one thread run in the order they were posted.
void PostCall(std::function<void()> call);

// Runs the loop until QuitLoop; returns the code given to it.
int RunLoop();
void QuitLoop(int exitCode = 0);

}  // namespace platform
