#include "platform/ssh/SshSession.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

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
    }
    client.Disconnect();
  }
};

SshSession::SshSession() : worker_(std::make_shared<Worker>()) {
  // The thread keeps the worker alive: it may still be inside a job when the session goes.
  std::thread([worker = worker_] { worker->Run(); }).detach();
}

SshSession::~SshSession() {
  alive_->store(false);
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
