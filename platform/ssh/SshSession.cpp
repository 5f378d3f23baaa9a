#include "platform/ssh/SshSession.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// The workers still running. The program's exit waits for them (a little while at most): a
// worker still inside libssh while the process tears down its libraries would crash it.
class LiveWorkers {
 public:
  static LiveWorkers& Instance() {
    // Never destroyed: workers may leave after every static object is gone.
    static LiveWorkers* const workers = new LiveWorkers;
    return *workers;
  }
  void Enter() {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  void Leave() {
    std::lock_guard lock(mutex_);
    --count_;
    changed_.notify_all();
  }
  void WaitForAll(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [this] { return count_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

constexpr auto kExitWait = std::chrono::seconds(3);

void WaitForWorkersAtExit() { LiveWorkers::Instance().WaitForAll(kExitWait); }

// Handlers at exit run in the reverse order of their registration. OpenSSL registers its
// teardown when a connection first uses it, so the wait is registered after a worker's
// first job: it then runs before that teardown.
void RegisterExitWait() {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(WaitForWorkersAtExit); });
}

}  // namespace

struct SshSession::Worker {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void(SftpClient&)>> jobs;
  bool stopping = false;
  SftpClient client;

  void Run() {
    for (;;) {
      std::function<void(SftpClient&)> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) break;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      job(client);
      RegisterExitWait();
    }
    client.Disconnect();
  }
};

SshSession::SshSession() : worker_(std::make_shared<Worker>()) {
  LiveWorkers::Instance().Enter();
  // The thread keeps the worker alive: it may still be inside a job when the session goes.
  std::thread([worker = worker_] {
    worker->Run();
    LiveWorkers::Instance().Leave();
  }).detach();
}

SshSession::~SshSession() {
  alive_->store(false);
  // Whatever the worker waits for now (a transfer, a silent server) ends at once.
  worker_->client.Interrupt();
  std::lock_guard lock(worker_->mutex);
  worker_->jobs.clear();
  worker_->stopping = true;
  worker_->wake.notify_one();
}

void SshSession::Post(std::function<void(SftpClient&)> job) {
  std::lock_guard lock(worker_->mutex);
  worker_->jobs.push_back(std::move(job));
  worker_->wake.notify_one();
}

}  // namespace platform
