/*
 * Drives one engine for a transfer job and turns the engine's callbacks into one report per task.
 * Open or Run stores the task and Queue hands it to the engine under kTaskCookie; CommandDone with
 * that cookie leads to EndTask, which gives the job the collected result. A lost connection takes
 * the other way out, through ConnectionLost. Once gone_ is set, listing data, command ends and
 * losses are ignored.
 */
#include "ftp/engine/job/JobConnection.h"

#include "ftp/engine/job/TransferJob.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "ftp/engine/transfer/TransferSizes.h"
#include "framework/text/PathHelpers.h"
#include "ftp/engine/job/RemoteNames.h"

namespace job {

CJobConnection::CJobConnection(CTransferJob& job, int number, const SiteSettings& site)
    : job_(job), number_(number), site_(site) {
  // The job answers every question itself: nothing may prompt from a connection the user
  // never opened.
  site_.confirmOverwrite = false;
  site_.confirmFileNameWhenSaving = false;
  // Cleared in this connection's own copy, so that the first folder FolderChanged keeps is the one
  // the login starts in.
  site_.initialFolder.clear();
  engine_.SetOwner(this);
  engine_.SetLogSink(this);
  job_.SetUpEngine(engine_);
}

// The reset runs while the other members still exist, since the engine may call back into this
// object.
CJobConnection::~CJobConnection() { engine_.Reset(false); }

void CJobConnection::Open(JobTask task) {
  // The login goes under another cookie than the task, so CommandDone passes over its end and
  // waits for the task's.
  engine_.OpenSite(false, true, kNoCookie);
  task_ = std::move(task);
  // When the engine queued nothing, no CommandDone will come; without ending the task here the
  // connection would stay busy for good.
  if (!Queue(*task_)) EndTask(true);
}

void CJobConnection::Run(JobTask task) {
  task_ = std::move(task);
  if (!Queue(*task_)) EndTask(true);
}

void CJobConnection::FolderChanged(const std::string& folder, bool) {
  if (!loginFolder_) loginFolder_ = folder;
}

// With the login folder "/home/u", "pub" becomes "/home/u/pub", an empty path "/home/u", and
// "/pub" stays as it is. Before the login folder is known a path is passed on unchanged.
std::string CJobConnection::Absolute(const std::string& path) const {
  if (!loginFolder_ || (!path.empty() && path.front() == '/')) return path;
  return path.empty() ? *loginFolder_ : RemotePath(*loginFolder_, path);
}

// Clears what the last task left behind, then reports whether the engine took the new one, judged
// by its count of pending groups having grown.
bool CJobConnection::Queue(const JobTask& task) {
  listing_.clear();
  machineListing_ = false;
  fileDone_ = false;
  bytesNow_ = 0;
  switch (task.kind) {
    case JobTask::Kind::List: {
      const int before = engine_.PendingGroups();
      engine_.ListFolder(Absolute(task.remotePath), kTaskCookie);
      return engine_.PendingGroups() > before;
    }
    case JobTask::Kind::Retrieve: {
      transfer::RetrieveRequest request;
      request.remoteNames.Append(Absolute(task.remotePath));
      CNameList local;
      local.Append(task.localPath, transfer::AttachListedSize(task.size));
      request.localNames = std::move(local);
      request.cookie = kTaskCookie;
      request.type = job_.Request().type;
      // The job has settled an existing local file with the user in SettleConflict before the task
      // came here.
      request.noPrompts = true;
      const int before = engine_.PendingGroups();
      transfer::Retrieve(engine_, std::move(request));
      return engine_.PendingGroups() > before;
    }
    case JobTask::Kind::Store: {
      CNameList local;
      local.Append(task.localPath);
      const int before = engine_.PendingGroups();
      transfer::Store(engine_, local, Absolute(task.remotePath), false, kTaskCookie, job_.Request().type);
      return engine_.PendingGroups() > before;
    }
    case JobTask::Kind::MakeFolder: {
      const int before = engine_.PendingGroups();
      engine_.MakeFolders(CNameList::Of({Absolute(task.remotePath)}), std::nullopt, false, kTaskCookie);
      return engine_.PendingGroups() > before;
    }
    case JobTask::Kind::DeleteFile:
    case JobTask::Kind::RemoveFolder: {
      // The whole path, with no CWD before it: a CWD on its own would leave the engine's
      // idea of the current folder behind.
      const CNameList names = CNameList::Of({Absolute(task.remotePath)});
      const int before = engine_.PendingGroups();
      if (task.kind == JobTask::Kind::DeleteFile) {
        engine_.Delete(names, std::nullopt, false, kTaskCookie);
      } else {
        engine_.RemoveFolders(names, std::nullopt, false, kTaskCookie);
      }
      return engine_.PendingGroups() > before;
    }
  }
  return false;
}

void CJobConnection::Close() {
  gone_ = true;
  if (loggedIn_) engine_.Disconnect(false);
}

void CJobConnection::Drop() {
  // Set before the reset, so that callbacks made during it do not reach the job as a task's end or
  // a loss.
  gone_ = true;
  task_.reset();
  engine_.Reset(false);
}

void CJobConnection::ConnectionChanged(int state, const std::string&) {
  if (state == 1 && !loggedIn_) {
    loggedIn_ = true;
    job_.ConnectionLoggedIn(*this);
  }
}

int CJobConnection::TransferProgress(int64_t, int64_t bytesSoFar, int32_t, std::string_view, std::string_view) {
  if (gone_ || job_.Cancelled()) return 1;
  bytesNow_ = bytesSoFar;
  job_.BytesMoved();
  return 0;
}

void CJobConnection::ListingData(const char* data, size_t length, int flags, int32_t cookie) {
  if (cookie != kTaskCookie || gone_) return;
  listing_.append(data, length);
  if (flags & kListingMachineFormat) machineListing_ = true;
}

void CJobConnection::CommandDone(bool failed, int32_t cookie) {
  if (cookie != kTaskCookie || gone_ || !task_) return;
  EndTask(failed);
}

void CJobConnection::EndTask(bool failed) {
  // The task leaves task_ before the job is told, so the connection already counts as idle when
  // the job looks for one.
  JobTask task = std::move(*task_);
  task_.reset();
  TaskResult result;
  // A retrieve needs FileDone as well as a successful command; without it the task counts as
  // failed.
  result.failed = failed || (task.kind == JobTask::Kind::Retrieve && !fileDone_);
  result.beforeLogin = !loggedIn_;
  result.listing = std::move(listing_);
  result.machineListing = machineListing_;
  result.bytes = bytesNow_;
  bytesNow_ = 0;
  job_.TaskEnded(*this, std::move(task), std::move(result));
}

void CJobConnection::ConnectionLost(const std::string&) {
  if (gone_) return;
  gone_ = true;
  std::optional<JobTask> task = std::move(task_);
  // Moving from an optional leaves it engaged, so without the reset Busy() would still say true.
  task_.reset();
  job_.ConnectionGone(*this, std::move(task));
}

void CJobConnection::LogWrite(std::string_view text) {
  if (text.empty()) return;
  job_.ConnectionLog(*this, category_, text, lineStart_);
  // Text may come in pieces: after "abc" the next piece continues the line, after "abc\r\n" it
  // starts a new one.
  lineStart_ = text.back() == '\n';
}

}  // namespace job
