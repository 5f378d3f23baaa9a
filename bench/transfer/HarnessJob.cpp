/*
 * Runs one transfer job to its end inside a single call, turning the Qt event loop until the job
 * reports its outcome to a CJobWatch, and maps that outcome to an exit code.
 */
#include "bench/transfer/HarnessJob.h"

#include "ftp/engine/job/TransferJob.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <iostream>

namespace bench {
namespace {

class CJobWatch final : public CJobObserver {
 public:
  void JobProgressed(const JobProgress&) override {}
  void JobFinished(const JobOutcome& outcome) override {
    outcome_ = outcome;
    done_ = true;
  }
  bool Done() const { return done_; }
  const JobOutcome& Outcome() const { return outcome_; }

 private:
  bool done_ = false;
  JobOutcome outcome_;
};

}  // namespace

int RunHarnessJob(CHarnessSession& session, JobRequest request, bool verbose) {
  // Declared before the job, so it is destroyed after it and the job's observer reference stays
  // valid.
  CJobWatch watch;
  job::CTransferJob transferJob(std::move(request), *session.GetSite(), session, watch, nullptr);
  transferJob.SetTrust(std::string(), &session);
  transferJob.SetVerbose(verbose);
  transferJob.Start();
  while (!watch.Done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The connections' QUIT goes out before the engines are dropped.
  QCoreApplication::processEvents();
  const JobOutcome& outcome = watch.Outcome();
  // One problem is enough for exit code 1, even when the other files were done.
  if (outcome.failed || outcome.cancelled || outcome.problems > 0) {
    std::cerr << "transfer failed: " << outcome.filesDone << " files done, " << outcome.problems
              << " not\n";
    return 1;
  }
  return 0;
}

}  // namespace bench
