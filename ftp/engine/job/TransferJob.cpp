/*
 * Runs a retrieve, send or delete of whole trees over several connections of its own. Start turns
 * the request into tasks in waiting_, kept in stage order; Dispatch, run from the message loop,
 * gives the front task to an idle connection or opens another within limit_. Connections report
 * through TaskEnded or ConnectionGone, TaskDone counts the result, and an arrived listing adds
 * tasks for what it held. Finish ends the job when nothing waits or runs, or after a cancel or a
 * refused delete question.
 */
#include "ftp/engine/job/TransferJob.h"

#include "framework/text/PathHelpers.h"
#include "ftp/engine/job/LocalTree.h"
#include "ftp/engine/job/RemoteNames.h"
#include "ftp/engine/listing/ListParserFactory.h"
#include "ftp/engine/listing/ListingCollector.h"
#include "ftp/engine/listing/MlsdListParser.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/transfer/LocalFiles.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "platform/loop/MessageLoop.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace job {
namespace {

constexpr auto kReportInterval = std::chrono::milliseconds(100);
constexpr int kMaxReopens = 3;

// Stages: what must be done before the next kind of task may start.
constexpr int kStageWalk = 0;
// For Store and DeleteFile. Retrieves run in the walk stage instead, beside the listings that find
// them.
constexpr int kStageFiles = 1;
constexpr int kStageFolders = 2;

// A link counts as existing even when its target is missing, and the size is then that of the link
// itself.
int64_t LocalSize(const std::string& path, bool& exists) {
  struct stat info {};
  exists = ::lstat(path.c_str(), &info) == 0;
  return exists ? static_cast<int64_t>(info.st_size) : 0;
}

bool IsBinary(const JobRequest& request, const SiteSettings& site) {
  if (request.type == 0) return false;
  if (request.type == 1) return true;
  return site.transferType == TransferType::Binary;
}

}  // namespace

CTransferJob::CTransferJob(JobRequest request, const SiteSettings& site, CLogSink& log, CJobObserver& observer,
                           CJobPrompter* prompter)
    : request_(std::move(request)), site_(site), log_(log), observer_(observer), prompter_(prompter) {
  // At least one connection is allowed and at most kMaxJobConnections: a request for 0 gives 1,
  // one for 25 gives 10.
  limit_ = std::clamp(request_.connections, 1, kMaxJobConnections);
}

CTransferJob::~CTransferJob() {
  *alive_ = false;
  // Drop marks each connection gone before it resets the engine, so a task's end or a loss
  // reported meanwhile does not come back into a job that is being destroyed.
  for (auto& connection : connections_) connection->Drop();
}

// The fallback is kept as a bare pointer and must live as long as connections may still ask about
// a certificate.
void CTransferJob::SetTrust(std::string fingerprint, CCertificatePrompter* fallback) {
  trustedFingerprint_ = std::move(fingerprint);
  trustFallback_ = fallback;
}

// Called from the connection's constructor, so the engine is set up before Open starts the login.
// A setUp_ function replaces the default list command instead of adding to it.
void CTransferJob::SetUpEngine(CFtpEngine& engine) {
  engine.SetCertificatePrompter(this);
  if (setUp_) {
    setUp_(engine);
  } else {
    transfer::InstallListCommand(engine);
  }
}

// A certificate with the fingerprint given to SetTrust is accepted without a question, for this
// time. Any other goes to the fallback, and without a fallback it is refused.
TrustChoice CTransferJob::AskTrust(const CertificatePrompt& prompt) {
  if (!trustedFingerprint_.empty() && prompt.certificate.sha256Fingerprint == trustedFingerprint_) {
    return TrustChoice::ThisTime;
  }
  return trustFallback_ != nullptr ? trustFallback_->AskTrust(prompt) : TrustChoice::Refuse;
}

// ---- Planning ----

void CTransferJob::Start() {
  if (started_) return;
  started_ = true;
  startedAt_ = std::chrono::steady_clock::now();
  if (request_.kind == JobKind::Send) {
    PlanSend();
  } else {
    for (const RemoteItem& item : request_.remoteItems) {
      AddRemoteItem(request_.remoteFolder, request_.localFolder, item, 0);
    }
  }
  Report(true);
  // Posted even when there is nothing to do, so that an empty job also reaches Finish, from the
  // loop and without opening a connection.
  ScheduleDispatch();
}

// Tasks are pushed straight to the back: folders of stage 0 first, files of stage 1 after them,
// which is the order Enqueue would give. Sending a folder "a" that holds "b" into "/pub" makes
// "/pub/a", then "/pub/a/b", one at a time, and stores files only after both were tried.
void CTransferJob::PlanSend() {
  const LocalWalk walk = WalkLocal(request_.localPaths);
  for (const std::string& skipped : walk.skipped) Log(LogCategory::Error, skipped);
  outcome_.problems += static_cast<int64_t>(walk.skipped.size());
  for (const std::string& folder : walk.folders) {
    JobTask task;
    task.kind = JobTask::Kind::MakeFolder;
    task.remotePath = RemotePath(request_.remoteFolder, folder);
    task.stage = kStageWalk;
    task.alone = true;
    waiting_.push_back(std::move(task));
  }
  for (const LocalFile& file : walk.files) {
    JobTask task;
    task.kind = JobTask::Kind::Store;
    task.localPath = file.path;
    task.remotePath = file.relativeFolder.empty() ? request_.remoteFolder
                                                  : RemotePath(request_.remoteFolder, file.relativeFolder);
    task.size = file.size;
    task.stage = kStageFiles;
    waiting_.push_back(std::move(task));
    ++progress_.filesTotal;
    progress_.bytesTotal += file.size;
  }
}

// Plans one listed item and is called again from ListingArrived for what a folder holds, with
// depth one higher, so the tree unfolds listing by listing. For a delete only remote paths matter;
// for a retrieve the listed name must also pass as a local name.
void CTransferJob::AddRemoteItem(const std::string& folder, const std::string& localFolder, const RemoteItem& item,
                                 int depth) {
  const std::string remote = RemotePath(folder, item.name);
  JobTask task;
  task.remotePath = remote;
  task.size = item.size;
  task.depth = depth;
  if (request_.kind == JobKind::Delete) {
    if (item.folder) {
      task.kind = JobTask::Kind::List;
      task.stage = kStageWalk;
      ++progress_.foldersToList;
      Enqueue(task, true);
      // A folder gives two tasks with the same path and depth: the listing now, and the removal in
      // the last stage, when all it held has been dealt with.
      JobTask removal = task;
      removal.kind = JobTask::Kind::RemoveFolder;
      removal.stage = kStageFolders;
      removal.alone = true;
      Enqueue(std::move(removal), false);
    } else {
      task.kind = JobTask::Kind::DeleteFile;
      task.stage = kStageFiles;
      Enqueue(std::move(task), false);
      ++progress_.filesTotal;
    }
    return;
  }
  const auto name = PlainLocalName(item.name);
  if (!name) {
    Log(LogCategory::Error, "Refused the listed name \"" + item.name + "\" in " + folder +
                                ": it is not a plain name, so nothing is written for it");
    ++outcome_.problems;
    return;
  }
  task.localPath = JoinPath(localFolder, *name);
  if (item.folder) {
    std::string error;
    // The folder is made before its listing is queued, so the files found in it have a place to
    // go. When it cannot be made, nothing below it is listed and the whole branch counts as one
    // problem.
    if (!MakeLocalFolder(task.localPath, error)) {
      Log(LogCategory::Error, "Cannot make the folder " + task.localPath + ": " + error);
      ++outcome_.problems;
      return;
    }
    ++outcome_.foldersDone;
    task.kind = JobTask::Kind::List;
    task.stage = kStageWalk;
    ++progress_.foldersToList;
    // Listings first, so that the other connections soon have files to take.
    Enqueue(std::move(task), true);
    return;
  }
  task.kind = JobTask::Kind::Retrieve;
  // Sharing the listings' stage lets files move while other folders are still being listed; a
  // later stage would hold every file back until the walk was over.
  task.stage = kStageWalk;
  Enqueue(std::move(task), false);
  ++progress_.filesTotal;
  progress_.bytesTotal += item.size;
}

void CTransferJob::Enqueue(JobTask task, bool first) {
  // The queue stays in stage order: a task goes first or last among those of its stage.
  auto at = first ? std::find_if(waiting_.begin(), waiting_.end(), [&](const JobTask& other) { return other.stage >= task.stage; })
                  : std::find_if(waiting_.begin(), waiting_.end(), [&](const JobTask& other) { return other.stage > task.stage; });
  // With stages 0, 0, 1, 2 waiting, a task of stage 1 goes in at index 2 when it is to be first
  // and at index 3 otherwise.
  waiting_.insert(at, std::move(task));
}

void CTransferJob::ListingArrived(const JobTask& task, const TaskResult& result) {
  // The server's machine format is parsed the same way for every host type; other listings depend
  // on the host type of the request.
  std::unique_ptr<CListParser> parser =
      result.machineListing ? std::make_unique<CMlsdListParser>() : MakeListParser(request_.hostType);
  const std::vector<ListingEntry> entries = ParseListing(*parser, {result.listing});
  for (const ListingEntry& entry : entries) {
    if (entry.linkTarget) {
      if (request_.kind == JobKind::Delete) {
        // The link goes, never what it points at.
        AddRemoteItem(task.remotePath, task.localPath, {entry.name, false, 0}, task.depth + 1);
        continue;
      }
      Log(LogCategory::Info, RemotePath(task.remotePath, entry.name) + " is a link to " + *entry.linkTarget +
                                 "; not followed");
      continue;
    }
    AddRemoteItem(task.remotePath, task.localPath, {entry.name, entry.kind == EntryKind::Folder, entry.size},
                  task.depth + 1);
  }
}

// ---- Running ----

void CTransferJob::ScheduleDispatch() {
  // Several requests before the loop runs share one posted call. The flag is cleared before
  // Dispatch, so a request made during it posts a new one.
  if (dispatchPosted_ || finished_) return;
  dispatchPosted_ = true;
  std::weak_ptr<bool> alive = alive_;
  platform::PostCall([this, alive] {
    // The job may be destroyed between posting and running; alive_ goes with it, and the weak
    // pointer shows that without touching the job.
    if (alive.expired()) return;
    dispatchPosted_ = false;
    Dispatch();
  });
}

int CTransferJob::BusyCount() const {
  int busy = 0;
  for (const auto& connection : connections_) busy += connection->Busy() ? 1 : 0;
  return busy;
}

// A task waits for every lower stage, both running and queued, and a task marked alone shares the
// job with no other. A RemoveFolder therefore starts when all connections are idle, while two
// DeleteFile tasks may run side by side.
bool CTransferJob::MayRun(const JobTask& task) const {
  for (const auto& connection : connections_) {
    const JobTask* running = connection->Task();
    if (running == nullptr) continue;
    if (running->stage < task.stage || running->alone || task.alone) return false;
  }
  for (const JobTask& other : waiting_) {
    if (other.stage < task.stage) return false;
  }
  return true;
}

void CTransferJob::Dispatch() {
  // A prompt shown further down may let the loop run and bring a second call; dispatching_ turns
  // that one away, and the outer loop goes on with whatever has changed.
  if (finished_ || cancelled_ || dispatching_) return;
  dispatching_ = true;
  while (!waiting_.empty() && !cancelled_) {
    // Only the front needs a look: the queue is in stage order, so nothing behind it has a lower
    // stage. Each task that ends schedules another dispatch, which takes up what is left here.
    if (!MayRun(waiting_.front())) break;
    if (request_.kind == JobKind::Delete && waiting_.front().stage > kStageWalk && !deletionConfirmed_) {
      // The walk is over: the one question, then the removals in their order.
      if (!ConfirmDeletion()) break;
      continue;
    }
    JobTask& next = waiting_.front();
    CJobConnection* idle = nullptr;
    for (const auto& connection : connections_) {
      if (!connection->Busy() && connection->LoggedIn() && !connection->Gone()) idle = connection.get();
    }
    const bool mayOpen = static_cast<int>(connections_.size()) < limit_;
    if (idle == nullptr && !mayOpen) break;
    // Taken out of the queue before SettleConflict, because a cancel during its question clears
    // waiting_.
    JobTask task = std::move(next);
    waiting_.pop_front();
    if (task.kind == JobTask::Kind::Retrieve && !SettleConflict(task)) {
      if (cancelled_) break;
      continue;
    }
    if (idle != nullptr) {
      idle->Run(std::move(task));
    } else {
      auto connection = std::make_unique<CJobConnection>(*this, nextNumber_++, site_);
      CJobConnection& opened = *connection;
      // Put in the list before Open, since Open can end the task at once and RetireSoon must then
      // find the connection there.
      connections_.push_back(std::move(connection));
      opened.Open(std::move(task));
    }
  }
  dispatching_ = false;
  Report(false);
  // After a cancel this is passed over, because the call that Cancel posted does the finishing.
  if (!finished_ && !cancelled_ && waiting_.empty() && BusyCount() == 0) Finish();
}

bool CTransferJob::ConfirmDeletion() {
  if (deletionConfirmed_) return true;
  // Every folder is listed by now: the question names everything that goes.
  int64_t files = 0;
  int64_t folders = 0;
  for (const JobTask& task : waiting_) {
    files += task.kind == JobTask::Kind::DeleteFile ? 1 : 0;
    folders += task.kind == JobTask::Kind::RemoveFolder ? 1 : 0;
  }
  // Without a prompter the deletion goes ahead unasked. A refusal ends the job as cancelled,
  // before any removal has run.
  if (prompter_ != nullptr && !prompter_->ConfirmDelete(files, folders)) {
    waiting_.clear();
    cancelled_ = true;
    Finish();
    return false;
  }
  deletionConfirmed_ = true;
  // The deepest folders go first, each after what it held.
  std::stable_sort(waiting_.begin(), waiting_.end(), [](const JobTask& a, const JobTask& b) {
    // Folders of depth 0, 1 and 2 come out as 2, 1, 0, so each is empty of its subfolders when its
    // turn comes. Files compare as equal among themselves, and the stable sort keeps them in the
    // order they were found.
    if (a.stage != b.stage) return a.stage < b.stage;
    return a.stage == kStageFolders && a.depth > b.depth;
  });
  return true;
}

// Returns whether the task should still run. A missing local file needs no question, and without a
// prompter an existing one is treated as for Replace.
bool CTransferJob::SettleConflict(JobTask& task) {
  bool exists = false;
  const int64_t localSize = LocalSize(task.localPath, exists);
  if (!exists || prompter_ == nullptr) return true;
  ConflictQuestion question;
  question.localPath = task.localPath;
  question.localSize = localSize;
  question.remoteSize = task.size;
  // A binary transfer with 400 bytes here and 1000 listed can resume; with 1000 here it cannot, as
  // nothing is left to fetch.
  question.canResume = IsBinary(request_, site_) && localSize < task.size && site_.askFeatures;
  ConflictAnswer answer;
  if (answerForAll_) {
    answer = *answerForAll_;
  } else {
    answer = prompter_->AskConflict(question);
    if (answer.forAll) answerForAll_ = answer;
  }
  // The job may have been cancelled while the question was open; the answer then no longer counts.
  if (cancelled_) return false;
  switch (answer.choice) {
    case ConflictChoice::Replace: return true;
    // An answer given for all files can bring Resume to one that cannot be resumed; that file is
    // retrieved whole.
    case ConflictChoice::Resume:
      if (question.canResume) {
        // The local file becomes the part retrieved before, which the retrieve continues.
        const FolderAndName parts = SplitFolderAndName(task.localPath);
        const std::string partial = JoinPath(parts.folder, transfer::CLocalFileSink::PartialName(parts.name));
        if (std::rename(task.localPath.c_str(), partial.c_str()) == 0) return true;
        Log(LogCategory::Error, "Cannot continue " + task.localPath + "; retrieved whole instead");
      }
      return true;
    case ConflictChoice::Skip:
      Log(LogCategory::Info, task.localPath + " exists; skipped");
      ++outcome_.problems;
      return false;
    case ConflictChoice::CancelJob: Cancel(); return false;
  }
  return false;
}

void CTransferJob::ConnectionLoggedIn(CJobConnection&) {
  everLoggedIn_ = true;
  SayLimit();
}

void CTransferJob::SayLimit() {
  // Once, when every connection still there is in: only then is the number known.
  if (!refused_ || limitLogged_) return;
  // With four connections and one refused, the line waits while another is still logging in: if
  // that one is refused too, the number is 2 and not 3.
  for (const auto& connection : connections_) {
    if (!connection->LoggedIn()) return;
  }
  limitLogged_ = true;
  const int count = static_cast<int>(connections_.size());
  Log(LogCategory::Info, "The server refused further logins; the transfer goes on with " + std::to_string(count) +
                             (count == 1 ? " connection" : " connections"));
}

void CTransferJob::TaskEnded(CJobConnection& connection, JobTask task, TaskResult result) {
  if (finished_ || cancelled_) return;
  // The task goes back through Enqueue and not AddRemoteItem, so the totals are not raised twice.
  // Going first in its stage also keeps a parent folder ahead of its children.
  if (result.beforeLogin) {
    // The server would not let this connection in: the task goes back for another one.
    Enqueue(std::move(task), true);
    RetireSoon(connection);
    return;
  }
  TaskDone(task, result);
  // Every finished file is shown: the count of files done moves with it.
  Report(true);
  ScheduleDispatch();
}

void CTransferJob::TaskDone(const JobTask& task, const TaskResult& result) {
  switch (task.kind) {
    case JobTask::Kind::List:
      --progress_.foldersToList;
      if (result.failed) {
        Log(LogCategory::Error, "Cannot list " + task.remotePath);
        ++outcome_.problems;
      } else {
        // Adds the found items before the caller schedules the next dispatch, so the queue does
        // not look empty while a folder's contents are still to come.
        ListingArrived(task, result);
      }
      return;
    case JobTask::Kind::Retrieve:
    case JobTask::Kind::Store:
      if (result.failed) {
        ++outcome_.problems;
        Log(LogCategory::Error, (task.kind == JobTask::Kind::Retrieve ? task.remotePath : task.localPath) +
                                    " was not transferred");
      } else {
        ++outcome_.filesDone;
        ++progress_.filesDone;
      }
      // The larger of listed and moved size counts: a file listed with 0 bytes that moved 700 adds
      // 700, and one listed with 1000 whose progress was never reported adds 1000. A failed file
      // adds nothing.
      bytesFinished_ += result.failed ? 0 : std::max(task.size, result.bytes);
      return;
    case JobTask::Kind::MakeFolder:
      // A folder that exists already is refused too; the files sent into it tell.
      if (!result.failed) ++outcome_.foldersDone;
      return;
    case JobTask::Kind::DeleteFile:
    case JobTask::Kind::RemoveFolder:
      if (result.failed) {
        StopDeletion(task);
        return;
      }
      if (task.kind == JobTask::Kind::DeleteFile) {
        ++outcome_.filesDone;
        ++progress_.filesDone;
      } else {
        ++outcome_.foldersDone;
      }
      return;
  }
}

void CTransferJob::StopDeletion(const JobTask& failed) {
  // What still ran when the first removal failed is in the list already.
  if (outcome_.failed) return;
  outcome_.failed = true;
  outcome_.left.push_back(failed.remotePath);
  // Collected before the queue is cleared, which leaves Dispatch nothing more to start; the job
  // then finishes once the running tasks have ended.
  for (const JobTask& task : waiting_) outcome_.left.push_back(task.remotePath);
  for (const auto& connection : connections_) {
    if (const JobTask* running = connection->Task()) outcome_.left.push_back(running->remotePath);
  }
  waiting_.clear();
  Log(LogCategory::Error, "The deletion stopped at " + failed.remotePath + "; left on the server:");
  for (const std::string& path : outcome_.left) Log(LogCategory::Error, "  " + path);
}

void CTransferJob::ConnectionGone(CJobConnection& connection, std::optional<JobTask> task) {
  if (finished_ || cancelled_) return;
  if (task) {
    // A task lost before the login was never tried, so it is queued again. One lost after it
    // counts as failed and is not repeated, and for a removal that stops the deletion.
    if (!connection.LoggedIn()) {
      Enqueue(std::move(*task), true);
    } else {
      TaskResult result;
      result.failed = true;
      TaskDone(*task, result);
    }
  }
  RetireSoon(connection);
}

void CTransferJob::RetireSoon(CJobConnection& connection) {
  const bool wasIn = connection.LoggedIn();
  auto found = std::find_if(connections_.begin(), connections_.end(),
                            [&](const auto& held) { return held.get() == &connection; });
  if (found == connections_.end()) return;
  // The object is kept alive in retired_, because the connection that is calling still has code to
  // return to.
  retired_.push_back(std::move(*found));
  connections_.erase(found);
  if (!wasIn) {
    const int left = static_cast<int>(connections_.size());
    // No login has ever worked and no connection is left to try, so the job fails; the dispatch
    // scheduled below finds an empty queue and finishes it.
    if (left == 0 && !everLoggedIn_) {
      Log(LogCategory::Error, "The transfer could not log in");
      outcome_.failed = true;
      for (const JobTask& task : waiting_) outcome_.left.push_back(task.remotePath);
      waiting_.clear();
    } else if (left > 0) {
      // The limit comes down to the connections that remain, so Dispatch does not open another in
      // place of the refused one: of four with one refused, three stay.
      limit_ = std::min(limit_, left);
      refused_ = true;
      // This may have been the last connection not yet in, in which case no later login would
      // bring the message.
      SayLimit();
    } else if (++reopened_ <= kMaxReopens) {
      // Every connection that was in has gone: try again with one.
      limit_ = 1;
    } else {
      Log(LogCategory::Error, "The server no longer lets the transfer log in");
      outcome_.failed = true;
      for (const JobTask& task : waiting_) outcome_.left.push_back(task.remotePath);
      waiting_.clear();
    }
  }
  // The engine reported from inside itself; it is dropped after the report.
  std::weak_ptr<bool> alive = alive_;
  platform::PostCall([this, alive] {
    if (alive.expired()) return;
    for (auto& old : retired_) old->Drop();
    retired_.clear();
  });
  ScheduleDispatch();
}

void CTransferJob::BytesMoved() { Report(false); }

void CTransferJob::Cancel() {
  if (finished_ || cancelled_) return;
  cancelled_ = true;
  Log(LogCategory::Info, "The transfer was cancelled");
  for (const JobTask& task : waiting_) {
    if (request_.kind == JobKind::Delete) outcome_.left.push_back(task.remotePath);
  }
  // Emptied at once, so that no further task starts before the posted call drops the connections.
  waiting_.clear();
  std::weak_ptr<bool> alive = alive_;
  // Dropping the engines removes each file that was on its way (a resumable one stays a
  // hidden part file); done from the loop, since a connection may be the caller.
  platform::PostCall([this, alive] {
    if (alive.expired()) return;
    for (auto& connection : connections_) connection->Drop();
    Finish();
  });
}

void CTransferJob::Finish() {
  if (finished_) return;
  // Set before the connections are closed, so that anything they report meanwhile finds the job
  // over.
  finished_ = true;
  outcome_.cancelled = cancelled_;
  for (auto& connection : connections_) {
    if (cancelled_) {
      connection->Drop();
    } else {
      // A normal end logs out politely, and the connection stays in the list so that its engine
      // lives on for it.
      connection->Close();
    }
  }
  // The final progress goes out unthrottled and before JobFinished, so the observer has the last
  // counts when it hears of the end.
  Report(true);
  observer_.JobFinished(outcome_);
}

// Progress comes with every block moved, so calls without `now` are dropped when the last report
// is younger than kReportInterval.
void CTransferJob::Report(bool now) {
  const auto clock = std::chrono::steady_clock::now();
  if (!now && clock - reportedAt_ < kReportInterval) return;
  reportedAt_ = clock;
  progress_.currentFiles.clear();
  int64_t moving = 0;
  for (const auto& connection : connections_) {
    const JobTask* task = connection->Task();
    if (task == nullptr) continue;
    // A running file counts with the bytes it has so far. EndTask clears the task before TaskDone
    // adds the file to bytesFinished_, so it is not counted twice.
    moving += connection->BytesNow();
    if (task->kind == JobTask::Kind::Retrieve || task->kind == JobTask::Kind::DeleteFile) {
      progress_.currentFiles.push_back(task->remotePath);
    } else if (task->kind == JobTask::Kind::Store) {
      progress_.currentFiles.push_back(task->localPath);
    }
  }
  progress_.connections = static_cast<int>(connections_.size());
  progress_.bytesDone = std::min(bytesFinished_ + moving, std::max(progress_.bytesTotal, bytesFinished_ + moving));
  progress_.secondsLeft.reset();
  const double elapsed = std::chrono::duration<double>(clock - startedAt_).count();
  // While folders are still being listed the total keeps growing, and in the first half second the
  // rate says little, so no time is given.
  if (progress_.bytesDone > 0 && progress_.foldersToList == 0 && elapsed > 0.5) {
    const double rate = static_cast<double>(progress_.bytesDone) / elapsed;
    const int64_t left = std::max<int64_t>(0, progress_.bytesTotal - progress_.bytesDone);
    // With 250 of 1000 bytes done in 5 seconds the rate is 50, and the 750 left take 15 seconds;
    // adding 0.5 rounds to the nearest second.
    progress_.secondsLeft = static_cast<int64_t>(static_cast<double>(left) / rate + 0.5);
  }
  observer_.JobProgressed(progress_);
}

void CTransferJob::Log(::LogCategory category, const std::string& line) {
  // The category goes first, as the sink applies it to the text that follows.
  log_.LogCategory(category);
  log_.LogWrite(line + "\r\n");
}

void CTransferJob::ConnectionLog(CJobConnection& connection, ::LogCategory category, std::string_view text,
                                 bool lineStart) {
  // The main log would drown in every connection's dialogue: only errors reach it, each
  // line marked with the connection it came from.
  if (!verbose_ && category != LogCategory::Error) return;
  log_.LogCategory(category);
  // The mark is added where a line begins: the pieces "abc" and "def" from connection 2 come out
  // as "[2] abcdef".
  log_.LogWrite((lineStart ? "[" + std::to_string(connection.Number()) + "] " : std::string()) + std::string(text));
}

}  // namespace job
