/*
 * Holds the one back end the process uses, and a back end that keeps jobs in memory instead of
 * sending them.
 */
#include "faxhost/backend/FaxBackEnd.h"

namespace faxtide {
namespace {

std::unique_ptr<CFaxBackEnd>& Slot() {
  static std::unique_ptr<CFaxBackEnd> backEnd;
  return backEnd;
}

}  // namespace

CFaxBackEnd& FaxBackEnd() {
  if (!Slot()) Slot() = std::make_unique<COutboxBackEnd>(COutboxBackEnd::DefaultFolder());
  return *Slot();
}

// Installing null brings the outbox back, since the next FaxBackEnd call fills an empty slot.
std::unique_ptr<CFaxBackEnd> InstallFaxBackEnd(std::unique_ptr<CFaxBackEnd> backEnd) {
  std::unique_ptr<CFaxBackEnd> previous = std::move(Slot());
  Slot() = std::move(backEnd);
  return previous;
}

void CRecorderBackEnd::Submit(const FaxJob& job, SubmitDone done) {
  if (wait) {
    waitingJob_ = job;
    waiting_ = std::move(done);
    return;
  }
  if (refuse) {
    done({false, "the recorder was told to refuse"});
    return;
  }
  sent.push_back(job);
  done({true, "recorded"});
}

bool CRecorderBackEnd::Release() {
  if (!waiting_) return false;
  // The callback leaves the member before it runs, and wait is cleared, so a Submit made from
  // inside it is decided at once.
  SubmitDone done = std::move(waiting_);
  waiting_ = nullptr;
  wait = false;
  if (!refuse) sent.push_back(waitingJob_);
  done(refuse ? SubmitOutcome{false, "the recorder was told to refuse"}
              : SubmitOutcome{true, "recorded"});
  return true;
}

std::string CRecorderBackEnd::Cancel() {
  // wait stays set, so the next job waits too.
  if (waiting_) ++cancelled;
  waiting_ = nullptr;
  return {};
}

void CRecorderBackEnd::Discard(const FaxJob& job) { discarded.push_back(job); }

}  // namespace faxtide
