/*
 * Moves a list of files one at a time between the local disk and the SFTP server. StartFile
 * settles questions through Prepare, announces the file and passes the function made by Job to the
 * worker; its FileAnswer comes back to OnFileDone, which advances index_ and calls StartFile
 * again. While a file moves, a repeating timer reads the counters in the shared Control and
 * reports them to the owner. Prompts and owner callbacks can end the command in the middle of a
 * method, so IsFinished and IsDetached are tested again after them. Finish stops the timer and the
 * worker's transfer however the command ends.
 */
#include "ftp/engine/sftp/SftpTransferCommands.h"

#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/transfer/LocalFiles.h"
#include "ftp/engine/transfer/TransferPrompter.h"
#include "ftp/engine/transfer/TransferSizes.h"

#include <sys/stat.h>

#include <chrono>

namespace {

using platform::SftpClient;
using Control = platform::SftpClient::TransferControl;

// Static, so that RemoteName and LocalName can return a reference to it for a null entry.
const std::string kNoName;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

CSftpTransferCommand::CSftpTransferCommand(CFtpEngine& engine, CSftpRequests& requests, CNameList remoteNames,
                                           CNameList localNames, int32_t cookie, bool retrieving, bool noPrompts)
    : CSftpCommand(engine, requests, cookie),
      noPrompts_(noPrompts),
      remoteNames_(std::move(remoteNames)),
      localNames_(std::move(localNames)),
      retrieving_(retrieving),
      progress_([this] { ReportProgress(); }) {
  // Names are paired by index, so lists of different lengths, or an empty one, cannot be run.
  if (remoteNames_.Size() == 0 || localNames_.Size() != remoteNames_.Size()) MarkBroken();
}

const std::string& CSftpTransferCommand::RemoteName() const {
  const CNameList::Entry* entry = remoteNames_.Get(index_);
  return entry != nullptr ? entry->name : kNoName;
}

const std::string& CSftpTransferCommand::LocalName() const {
  const CNameList::Entry* entry = localNames_.Get(index_);
  return entry != nullptr ? entry->name : kNoName;
}

// A true result also promises a non-null site, which Prepare relies on.
bool CSftpTransferCommand::MayAsk() const { return !noPrompts_ && GetSite() != nullptr; }

void CSftpTransferCommand::Start() {
  MarkRunning();
  Engine().ReportStatus(EngineStatus::Busy);
  index_ = 0;
  StartFile();
}

void CSftpTransferCommand::StartFile() {
  // The loop only steps over skipped files; once a file is handed to the worker the method
  // returns. Skipped files do not fail the command: even if all are skipped it ends as Succeeded.
  for (; index_ < remoteNames_.Size(); ++index_) {
    if (RemoteName().empty() || LocalName().empty()) {
      LogError("No safe local file name for " + RemoteName() + "; skipped");
      continue;
    }
    int64_t offset = 0;
    const bool go = Prepare(offset);
    // Prepare may have shown a question, during which the command could be cancelled.
    if (IsFinished() || IsDetached()) return;
    if (!go) continue;
    // Not null here: a null entry gives an empty name, which was skipped above.
    const CNameList::Entry* local = localNames_.Get(index_);
    expected_ = transfer::ListedSize(local->attached).value_or(0);
    TransferEventInfo event;
    event.start = true;
    event.index = static_cast<int32_t>(index_);
    event.localName = LocalName();
    event.remoteName = RemoteName();
    event.expectedSize = expected_;
    event.cookie = Cookie();
    event.direction = retrieving_ ? 0 : 1;
    event.noPrompts = noPrompts_ ? 1 : 0;
    // Set before the event goes out, so that if its receiver cancels the command, Finish still
    // sends the closing event.
    eventStarted_ = true;
    Engine().ReportTransferEvent(event);
    if (IsFinished() || IsDetached()) return;
    Engine().ReportStatus(retrieving_ ? EngineStatus::Receiving : EngineStatus::Sending);
    LogInfo((retrieving_ ? "Retrieving " : "Sending ") + RemoteName() +
            (offset > 0 ? " from byte " + std::to_string(offset) : std::string()) + "\r\n");
    // Each file gets a fresh Control. The job holds its own share, so a cancelled job still on the
    // worker neither loses its counters nor disturbs those of a later file.
    control_ = std::make_shared<Control>();
    progress_.StartRepeating(kProgressInterval);
    Call<FileAnswer>(Job(offset, control_), [this](FileAnswer answer) { OnFileDone(std::move(answer)); });
    return;
  }
  Finish(CommandState::Succeeded);
}

void CSftpTransferCommand::ReportProgress() {
  if (!control_ || IsFinished() || IsDetached()) return;
  const int64_t remoteSize = control_->remoteSize.load();
  const int64_t moved = control_->moved.load();
  // Only a change in the count touches the engine; a stalled transfer does not.
  if (moved != lastMoved_) Engine().Touch();
  lastMoved_ = moved;
  // The expected size only grows: listed as 0 with 500 reported by the job it becomes 500, listed
  // as 1000 with 800 it stays 1000.
  if (remoteSize > expected_) expected_ = remoteSize;
  // A continued file is counted whole, from the part that was there.
  Engine().SetTransferTotal(moved);
  CEngineOwner* owner = Engine().Owner();
  if (owner == nullptr) return;
  if (owner->TransferProgress(expected_, Engine().TransferTotal(), Cookie(), LocalName(), RemoteName()) != 0) {
    // The owner asked to stop: as Cancel does.
    if (!IsFinished() && !IsDetached()) Cancel();
  }
}

void CSftpTransferCommand::OnFileDone(FileAnswer answer) {
  progress_.Stop();
  // One last report while control_ is still set, so the owner sees the final count. It may ask to
  // stop even now, hence the test that follows. After a cancel control_ is already null and a late
  // answer ends at that same test.
  ReportProgress();
  if (IsFinished() || IsDetached()) return;
  control_.reset();
  if (!Check(answer.status)) {
    if (!answer.status.connectionLost) Finish(CommandState::Failed);
    return;
  }
  if (!answer.problem.empty()) {
    LogError(answer.problem);
    Finish(CommandState::Failed);
    return;
  }
  LogInfo("Transfer complete: " + RemoteName() + "\r\n");
  // Judged before index_ moves on: with 3 files it is true at index 2.
  const bool last = index_ + 1 >= remoteNames_.Size();
  if (CEngineOwner* owner = Engine().Owner()) owner->FileDone(LocalName(), retrieving_, last, noPrompts_, false);
  if (IsFinished() || IsDetached()) return;
  ++index_;
  StartFile();
}

// Raises the cancel flag in the Control that the job shares, then drops only this side's share.
// Does nothing harmful when no file is under way, as control_ is then null.
void CSftpTransferCommand::StopTransfer() {
  progress_.Stop();
  if (control_) control_->cancel = true;
  control_.reset();
}

bool CSftpTransferCommand::Cancel() {
  if (!IsRunning()) return CSftpCommand::Cancel();
  LogError("The transfer was cancelled");
  Finish(CommandState::Failed);
  return true;
}

// Stops the transfer first, then sends the closing event, then lets the base class finish. The
// closing event goes out once per command, not per file, and carries the current index: after 3
// files run to the end that is 3. A command already finished or detached sends none.
void CSftpTransferCommand::Finish(CommandState result) {
  if (!IsFinished() && !IsDetached()) {
    StopTransfer();
    if (eventStarted_) {
      eventStarted_ = false;
      TransferEventInfo event;
      event.cookie = Cookie();
      event.index = static_cast<int32_t>(index_);
      Engine().ReportTransferEvent(event);
    }
  } else {
    StopTransfer();
  }
  CSftpCommand::Finish(result);
}

// ---- Retrieving ----

CSftpRetrieveCommand::CSftpRetrieveCommand(CFtpEngine& engine, CSftpRequests& requests, CNameList remoteNames,
                                           CNameList localNames, int32_t cookie, bool noPrompts,
                                           CTransferPrompter* prompter)
    : CSftpTransferCommand(engine, requests, std::move(remoteNames), std::move(localNames), cookie, true, noPrompts),
      prompter_(prompter) {}

// Returning false skips the file. Declining to replace does that; declining to resume does not, it
// sets the offset to 0 and starts over. When prompts are not allowed, the file goes ahead and a
// partial one is resumed.
bool CSftpRetrieveCommand::Prepare(int64_t& offset) {
  const SiteSettings* site = GetSite();
  const bool mayAsk = MayAsk() && prompter_ != nullptr && prompter_->PromptsAllowed();
  const int64_t partial = transfer::CLocalFileSink::PartialSize(LocalName());
  SetInDialog(true);
  CFtpEngine::QuestionGuard asking(Engine());
  bool go = true;
  // Asked only when there is no partial file, so at most one of the two questions appears. mayAsk
  // also guards the use of site, which may be null otherwise.
  if (mayAsk && partial <= 0 && site->confirmOverwrite && PathExists(LocalName())) {
    go = prompter_->AskYesNo("The file " + LocalName() + " already exists.\nReplace?", true);
  }
  offset = 0;
  if (go && partial > 0) {
    offset = partial;
    if (mayAsk) {
      const std::string question = "Part of " + LocalName() + " (" + std::to_string(partial) +
                                   " bytes) was retrieved before.\nResume the transfer?";
      if (!prompter_->AskYesNo(question, true)) offset = 0;
    }
  }
  SetInDialog(false);
  return go;
}

std::function<CSftpTransferCommand::FileAnswer(SftpClient&)> CSftpRetrieveCommand::Job(
    int64_t offset, std::shared_ptr<Control> control) {
  // Names are copied into the function, as it runs on the worker and must not read the command's
  // members, which may have moved on.
  return [remote = RemotePath(RemoteName()), local = LocalName(), offset, control](SftpClient& client) {
    FileAnswer answer;
    // The local file is opened here, on the worker, behind any transfer still finishing.
    transfer::CLocalFileSink sink;
    int64_t existing = 0;
    if (!sink.OpenPartial(local, &existing)) {
      answer.problem = "Cannot create " + local + ": " + sink.ErrorText();
      return answer;
    }
    int64_t from = offset;
    // The partial file may differ from what Prepare saw, or the user declined to resume. With 4096
    // bytes there, offset 4096 continues from 4096, while offset 0 restarts the sink and downloads
    // from 0; writing on without the restart would mix old and new data.
    if (existing != offset) {
      from = 0;
      if (!sink.Restart()) {
        answer.problem = "Cannot write " + local + ": " + sink.ErrorText();
        return answer;
      }
    }
    bool writeFailed = false;
    answer.status = client.Download(remote, from, [&sink, &writeFailed](const char* data, size_t length) {
      writeFailed = !sink.Write(data, length);
      return !writeFailed;
    }, *control);
    // The download was broken off by our own callback, so its status is replaced with Ok;
    // OnFileDone then gets past the status check and logs the disk error instead.
    if (writeFailed) {
      answer.status = platform::SftpStatus::Ok();
      answer.problem = "Cannot write " + local + ": " + sink.ErrorText();
    }
    if (!answer.status.ok || !answer.problem.empty()) {
      // What arrived stays as the partial file for the next retrieve; the sink keeps it.
      return answer;
    }
    const int64_t size = sink.Written();
    const int64_t remoteSize = control->remoteSize.load();
    // The size is checked before Commit: 900 bytes against 1000 on the server leaves the file
    // partial. A negative remote size means there is nothing to compare with.
    if (remoteSize >= 0 && size != remoteSize) {
      answer.problem = "The file has " + std::to_string(size) + " bytes, the server's has " +
                       std::to_string(remoteSize) + ": it is kept for resuming";
      return answer;
    }
    if (!sink.Commit()) answer.problem = "Cannot write " + local + ": " + sink.ErrorText();
    return answer;
  };
}

// ---- Sending ----

CSftpStoreCommand::CSftpStoreCommand(CFtpEngine& engine, CSftpRequests& requests, CNameList localNames,
                                     CNameList remoteNames, int32_t cookie)
    : CSftpTransferCommand(engine, requests, std::move(remoteNames), std::move(localNames), cookie, false, false) {}

// Sending asks nothing and starts at byte 0; Job ignores the offset accordingly.
bool CSftpStoreCommand::Prepare(int64_t& offset) {
  offset = 0;
  return true;
}

std::function<CSftpTransferCommand::FileAnswer(SftpClient&)> CSftpStoreCommand::Job(
    int64_t, std::shared_ptr<Control> control) {
  return [remote = RemotePath(RemoteName()), local = LocalName(), control](SftpClient& client) {
    FileAnswer answer;
    transfer::CLocalFileSource source;
    if (!source.Open(local)) {
      answer.problem = "Cannot open " + local + ": " + source.ErrorText();
      return answer;
    }
    // When sending, this field carries the local file's size, from which ReportProgress raises the
    // expected total.
    control->remoteSize = source.Size();
    answer.status = client.Upload(remote, 0, [&source](char* buffer, size_t capacity) {
      return source.Read(buffer, capacity);
    }, *control);
    // A cancelled send leaves nothing on the server that could pass for the whole file.
    if (answer.status.cancelled) client.Remove(remote);
    return answer;
  };
}
