#pragma once
// A transfer job started from the explorer window: whole folders retrieved, sent or
// deleted over connections of the job's own, shown in the document's progress dialog. The
// main connection stays free meanwhile; at the end the shown folder is listed again.

#include "ftp/engine/job/JobTypes.h"

#include <functional>
#include <memory>

class CFtpDoc;
class CItemPrompter;
class CSiteTransferDialog;

namespace job {
class CTransferJob;
}

class CSiteJob final : public CJobObserver, public CJobPrompter {
 public:
  // `finished` runs from the event loop once the job is over; the job may be deleted then.
  CSiteJob(CFtpDoc& doc, CItemPrompter& prompter, CSiteTransferDialog* dialog, std::function<void()> finished);
  ~CSiteJob() override;
  CSiteJob(const CSiteJob&) = delete;
  CSiteJob& operator=(const CSiteJob&) = delete;

  void Start(JobRequest request);
  void Cancel();

  // CJobObserver
  void JobProgressed(const JobProgress& progress) override;
  void JobFinished(const JobOutcome& outcome) override;
  // CJobPrompter
  ConflictAnswer AskConflict(const ConflictQuestion& question) override;
  bool ConfirmDelete(int64_t files, int64_t folders) override;

 private:
  CFtpDoc& doc_;
  CItemPrompter& prompter_;
  CSiteTransferDialog* dialog_;
  std::function<void()> finished_;
  std::unique_ptr<job::CTransferJob> job_;
  JobKind kind_ = JobKind::Retrieve;
  bool shown_ = false;
};
