#pragma once
// One SSH file-transfer session for the loop's side: its SftpClient lives on a worker thread
// of its own, jobs run there one at a time in the order given, and each result comes back
// to the loop as a queued call. Nothing here ever waits on the network on the loop's
// thread, not even the key exchange.
//
// Destroying the session never waits either: jobs not yet started are dropped, results
// still on the way are not delivered, the connection is cut under the job that runs, and
// the worker ends by itself. The program's exit waits a moment for workers still ending.

#include "platform/loop/MessageLoop.h"
#include "platform/ssh/SftpClient.h"

#include <atomic>
#include <functional>
#include <memory>

namespace platform {

class SshSession {
 public:
  SshSession();
  ~SshSession();
  SshSession(const SshSession&) = delete;
  SshSession& operator=(const SshSession&) = delete;

  // Runs `job` on the worker, then `done` with its result on the loop.
  template <typename Result>
  void Run(std::function<Result(SftpClient&)> job, std::function<void(Result)> done) {
    Post([job = std::move(job), done = std::move(done), alive = alive_](SftpClient& client) {
      auto result = std::make_shared<Result>(job(client));
      PostCall([done, alive, result] {
        if (alive->load()) done(std::move(*result));
      });
    });
  }

 private:
  struct Worker;
  void Post(std::function<void(SftpClient&)> job);

  std::shared_ptr<Worker> worker_;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace platform
