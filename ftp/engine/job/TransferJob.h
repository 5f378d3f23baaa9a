#pragma once
// A transfer job: the files and folder trees of one request, retrieved, sent or deleted
// over up to N connections of the job's own, so that the main connection stays free for
// browsing. Folders are listed as the job goes; the tasks they yield are handed to
// whichever connection is free. Each connection logs in like the main one (the same site
// settings, TLS mode and trusted certificate); when the server lets fewer in, the job goes
// on with those it has.

#include "ftp/engine/job/JobConnection.h"
#include "ftp/engine/job/JobTypes.h"
#include "ftp/engine/security/CertificatePrompter.h"
#include "ftp/engine/session/LogSink.h"
#include "ftp/engine/site/SiteSettings.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFtpEngine;

namespace job {

struct TaskResult {
  bool failed = false;
  // The connection had not logged in yet: the server refused the login.
  bool beforeLogin = false;
  std::string listing;
  bool machineListing = false;
  int64_t bytes = 0;
};

class CTransferJob final : public CCertificatePrompter {
 public:
  // Makes a new connection's engine ready: the listing command, another protocol for the
  // site, prompters. Without one, each engine gets the FTP listing command only.
  using EngineSetUp = std::function<void(CFtpEngine&)>;

  CTransferJob(JobRequest request, const SiteSettings& site, CLogSink& log, CJobObserver& observer,
               CJobPrompter* prompter);
  ~CTransferJob() override;
  CTransferJob(const CTransferJob&) = delete;
  CTransferJob& operator=(const CTransferJob&) = delete;

  void SetEngineSetUp(EngineSetUp setUp) { setUp_ = std::move(setUp); }
  // The certificate the main connection accepted: the job's connections accept it too
  // without asking again. Any other certificate that does not verify goes to `fallback`
  // (none refuses it).
  void SetTrust(std::string fingerprint, CCertificatePrompter* fallback);
  // Every line of every connection goes to the log, not only the errors.
  void SetVerbose(bool verbose) { verbose_ = verbose; }

  void Start();
  // Stops every connection at once; a file on its way is not left looking whole.
  void Cancel();
  bool Running() const { return started_ && !finished_; }
  bool Cancelled() const { return cancelled_; }
  const JobProgress& Progress() const { return progress_; }
  const JobRequest& Request() const { return request_; }

  // Reached by the connections.
  void SetUpEngine(CFtpEngine& engine);
  void ConnectionLoggedIn(CJobConnection& connection);
  void TaskEnded(CJobConnection& connection, JobTask task, TaskResult result);
  void ConnectionGone(CJobConnection& connection, std::optional<JobTask> task);
  void BytesMoved();
  void ConnectionLog(CJobConnection& connection, ::LogCategory category, std::string_view text, bool lineStart);

  // CCertificatePrompter
  TrustChoice AskTrust(const CertificatePrompt& prompt) override;

 private:
  void Plan();
  void PlanSend();
  void AddRemoteItem(const std::string& folder, const std::string& localFolder, const RemoteItem& item,
                     int depth);
  void Enqueue(JobTask task, bool first);
  void ListingArrived(const JobTask& task, const TaskResult& result);
  void TaskDone(const JobTask& task, const TaskResult& result);
  // Runs the next step from the event loop, never from inside an engine's report.
  void ScheduleDispatch();
  void Dispatch();
  bool MayRun(const JobTask& task) const;
  // The conflict question for a file that exists here already; false skips the file.
  bool SettleConflict(JobTask& task);
  bool ConfirmDeletion();
  void StopDeletion(const JobTask& failed);
  void Finish();
  void Report(bool now);
  void Log(::LogCategory category, const std::string& line);
  void RetireSoon(CJobConnection& connection);
  void SayLimit();
  int BusyCount() const;

  JobRequest request_;
  SiteSettings site_;
  CLogSink& log_;
  CJobObserver& observer_;
  CJobPrompter* prompter_;
  EngineSetUp setUp_;
  std::string trustedFingerprint_;
  CCertificatePrompter* trustFallback_ = nullptr;
  bool verbose_ = false;

  std::deque<JobTask> waiting_;
  std::vector<std::unique_ptr<CJobConnection>> connections_;
  std::vector<std::unique_ptr<CJobConnection>> retired_;
  int nextNumber_ = 1;
  int limit_ = 1;
  bool limitLogged_ = false;
  bool refused_ = false;
  int reopened_ = 0;
  bool everLoggedIn_ = false;
  std::optional<ConflictAnswer> answerForAll_;
  bool deletionConfirmed_ = false;
  bool dispatchPosted_ = false;
  bool dispatching_ = false;
  bool started_ = false;
  bool finished_ = false;
  bool cancelled_ = false;
  int64_t bytesFinished_ = 0;
  JobProgress progress_;
  JobOutcome outcome_;
  std::chrono::steady_clock::time_point startedAt_;
  std::chrono::steady_clock::time_point reportedAt_;
  // Shared with posted calls, which do nothing once the job is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace job
