#pragma once
// One connection of a transfer job: an engine of its own that logs in like the main
// connection and runs one task at a time, telling the job how each one ended.

#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/session/LogSink.h"
#include "ftp/engine/site/SiteSettings.h"

#include <cstdint>
#include <optional>
#include <string>

namespace job {

struct JobTask {
  enum class Kind { List, Retrieve, Store, MakeFolder, DeleteFile, RemoveFolder };
  Kind kind = Kind::Retrieve;
  // List, Retrieve, MakeFolder, RemoveFolder, DeleteFile: the remote path; Store: the
  // remote folder the file goes into.
  std::string remotePath;
  // List: the local folder the listed items go into; Retrieve: the target; Store: the source.
  std::string localPath;
  int64_t size = 0;
  // Runs only when no task of a lower stage is waiting or running.
  int stage = 0;
  // Runs only while no other task runs (folders made or removed parent before child).
  bool alone = false;
  // For removals: how deep the item lies, so that the deepest go first.
  int depth = 0;
};

class CTransferJob;

class CJobConnection final : public CEngineOwner, public CLogSink {
 public:
  CJobConnection(CTransferJob& job, int number, const SiteSettings& site);
  ~CJobConnection() override;
  CJobConnection(const CJobConnection&) = delete;
  CJobConnection& operator=(const CJobConnection&) = delete;

  // Logs in and queues `task` right behind the login, so that a refused login shows as
  // that task failing before the connection was ever in.
  void Open(JobTask task);
  void Run(JobTask task);
  // QUIT after the last task; Drop instead closes everything at once.
  void Close();
  void Drop();

  int Number() const { return number_; }
  bool LoggedIn() const { return loggedIn_; }
  bool Busy() const { return task_.has_value(); }
  bool Gone() const { return gone_; }
  const JobTask* Task() const { return task_ ? &*task_ : nullptr; }
  // Bytes of the running task's file so far.
  int64_t BytesNow() const { return bytesNow_; }
  CFtpEngine& Engine() { return engine_; }

  // CEngineOwner
  void Status(EngineStatus code, int) override { status_ = code; }
  EngineStatus CurrentStatus() const override { return status_; }
  void FolderChanged(const std::string& folder, bool) override;
  void LinkIsNotFolder(const std::string&) override {}
  void ConnectionChanged(int state, const std::string& host) override;
  void TransferEvent(const TransferEventInfo&) override {}
  int TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie, std::string_view localName,
                       std::string_view remoteName) override;
  void FileDone(std::string_view, bool, bool, bool, bool) override { fileDone_ = true; }
  void SetHostType(HostType) override {}
  void HostTypeFromSystem(const std::string&) override {}
  void ListingData(const char* data, size_t length, int flags, int32_t cookie) override;
  void CommandDone(bool failed, int32_t cookie) override;
  void ConnectionLost(const std::string& host) override;
  SiteSettings* GetSite() override { return &site_; }

  // CLogSink: the job decides which lines reach the session log.
  void LogWrite(std::string_view text) override;
  void LogCategory(::LogCategory category) override { category_ = category; }

 private:
  static constexpr int32_t kTaskCookie = 1;

  bool Queue(const JobTask& task);
  // A path the request gave relative to the folder a login starts in, made absolute once
  // this connection knows that folder.
  std::string Absolute(const std::string& path) const;
  void EndTask(bool failed);

  CTransferJob& job_;
  int number_;
  SiteSettings site_;
  EngineStatus status_ = EngineStatus::Disconnected;
  ::LogCategory category_ = ::LogCategory::Info;
  std::optional<JobTask> task_;
  std::string listing_;
  bool machineListing_ = false;
  bool fileDone_ = false;
  int64_t bytesNow_ = 0;
  bool loggedIn_ = false;
  bool lineStart_ = true;
  std::optional<std::string> loginFolder_;
  bool gone_ = false;
  CFtpEngine engine_;
};

}  // namespace job
