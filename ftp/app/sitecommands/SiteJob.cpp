/*
 * Runs one transfer job for the explorer window and links it to the user interface. Start creates
 * the engine job with this object as its listener; progress then goes to the transfer dialog, and
 * questions go to the prompter. A delete leaves the transfer dialog alone. At the end the folder
 * model is refreshed where needed and the owner is told through a posted call.
 */
#include "ftp/app/sitecommands/SiteJob.h"

#include "ftp/app/document/FtpDoc.h"
#include "ftp/app/sitecommands/ItemPrompter.h"
#include "ftp/app/transferui/SiteTransferDialog.h"
#include "ftp/engine/job/TransferJob.h"
#include "ftp/engine/session/FtpEngine.h"
#include "platform/loop/MessageLoop.h"

#include <QString>

namespace {

// With 3 of 10 files done and 2 folders unlisted this gives "3 of 10 files, 2 folders still to
// list"; the total can still grow until the listing ends.
QString FilesLine(const JobProgress& progress) {
  QString line = QString("%1 of %2 files").arg(progress.filesDone).arg(progress.filesTotal);
  if (progress.foldersToList > 0) line += QString(", %1 folders still to list").arg(progress.foldersToList);
  return line;
}

}  // namespace

CSiteJob::CSiteJob(CFtpDoc& doc, CItemPrompter& prompter, CSiteTransferDialog* dialog, std::function<void()> finished)
    : doc_(doc), prompter_(prompter), dialog_(dialog), finished_(std::move(finished)) {}

CSiteJob::~CSiteJob() = default;

void CSiteJob::Start(JobRequest request) {
  // Kept here because the request is moved into the job below, and later callbacks still need the
  // kind.
  kind_ = request.kind;
  // Static, so the reference handed to the job stays valid when the document has no log.
  static CNullLogSink silence;
  CLogSink* log = doc_.LogSink() != nullptr ? doc_.LogSink() : &silence;
  job_ = std::make_unique<job::CTransferJob>(std::move(request), doc_.Site(), *log, *this, this);
  job_->SetTrust(doc_.Engine().Security().fingerprint, nullptr);
  if (dialog_ != nullptr && kind_ != JobKind::Delete) {
    dialog_->ResetProgress();
    dialog_->TransferEventSeen();
  }
  job_->Start();
}

void CSiteJob::Cancel() {
  if (job_) job_->Cancel();
}

void CSiteJob::JobProgressed(const JobProgress& progress) {
  if (dialog_ == nullptr || kind_ == JobKind::Delete) return;
  // The dialog's abort request is polled here, so it takes effect at the next progress report.
  if (dialog_->AbortRequested()) {
    job_->Cancel();
    return;
  }
  // The dialog appears with the first progress report; a job that ends without one never shows it,
  // and JobFinished then skips EndOfCommand.
  if (!shown_) {
    shown_ = true;
    dialog_->ShowForTransfer();
  }
  dialog_->Report(progress.bytesTotal, progress.bytesDone);
  QStringList current;
  for (const std::string& file : progress.currentFiles) current << QString::fromStdString(file);
  dialog_->ShowJob(FilesLine(progress), current.join("\n"));
}

void CSiteJob::JobFinished(const JobOutcome& outcome) {
  if (dialog_ != nullptr && shown_) dialog_->EndOfCommand();
  // What a send or delete changed (or left, when it stopped part-way) shows in the folder
  // that is open.
  if (kind_ != JobKind::Retrieve && (outcome.filesDone + outcome.foldersDone > 0 || outcome.failed)) {
    doc_.Model().Refresh();
  }
  // Posted rather than called, since the owner may destroy this object in the callback while the
  // job is still inside this function. The copy keeps the callback alive without touching this
  // object.
  std::function<void()> finished = finished_;
  platform::PostCall([finished] { finished(); });
}

ConflictAnswer CSiteJob::AskConflict(const ConflictQuestion& question) {
  const ConflictDecision decision =
      prompter_.AskConflict(question.localPath, question.localSize, question.remoteSize, question.canResume);
  ConflictAnswer answer;
  answer.forAll = decision.forAll;
  switch (decision.choice) {
    case ConflictDecision::Replace: answer.choice = ConflictChoice::Replace; break;
    case ConflictDecision::Skip: answer.choice = ConflictChoice::Skip; break;
    case ConflictDecision::Resume: answer.choice = ConflictChoice::Resume; break;
    // Ends the whole job, whereas Skip passes over the file in question.
    case ConflictDecision::Cancel: answer.choice = ConflictChoice::CancelJob; break;
  }
  return answer;
}

// Only a count of exactly 1 is singular: 1 and 0 give "1 file and 0 folders?".
bool CSiteJob::ConfirmDelete(int64_t files, int64_t folders) {
  return prompter_.AskYesNo("Are you sure you want to remove " + std::to_string(files) +
                            (files == 1 ? " file and " : " files and ") + std::to_string(folders) +
                            (folders == 1 ? " folder?" : " folders?"));
}
