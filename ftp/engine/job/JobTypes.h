#pragma once
// What a transfer job is asked to do, what it tells while it runs, and the questions it
// asks. A job works on the items of one remote folder, or sends local files and folders
// into one.

#include "ftp/engine/listing/HostType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class JobKind { Retrieve, Send, Delete };

// An item of the remote folder the job starts in, as the folder's listing showed it.
struct RemoteItem {
  std::string name;
  bool folder = false;
  int64_t size = 0;
};

struct JobRequest {
  JobKind kind = JobKind::Retrieve;
  // Where the items are (retrieve, delete) or where they go (send); an absolute path.
  std::string remoteFolder;
  std::vector<RemoteItem> remoteItems;  // retrieve, delete
  std::vector<std::string> localPaths;  // send: files and folders
  std::string localFolder;              // retrieve: the download folder
  int type = -1;                        // 0 ASCII, 1 binary, -1 the site's default
  int connections = 2;                  // at most this many connections of the job's own
  HostType hostType = HostType::Unix;   // chooses the listing parser
};

// The most connections a job opens.
inline constexpr int kMaxJobConnections = 10;

struct JobProgress {
  int64_t filesDone = 0;
  int64_t filesTotal = 0;  // grows while folders are still being listed
  int64_t bytesDone = 0;
  int64_t bytesTotal = 0;
  int64_t foldersToList = 0;
  // The files that move now, one per busy connection (remote names for a retrieve, local
  // paths for a send).
  std::vector<std::string> currentFiles;
  int connections = 0;
  // Seconds left at the rate so far; none while nothing can be said yet.
  std::optional<int64_t> secondsLeft;
};

struct JobOutcome {
  bool cancelled = false;
  // Stopped by an error (no connection at all, or a delete that could not go on).
  bool failed = false;
  int64_t filesDone = 0;
  int64_t foldersDone = 0;
  // Items that could not be moved or removed, or were skipped by the user.
  int64_t problems = 0;
  // What a stopped delete left on the server.
  std::vector<std::string> left;
};

enum class ConflictChoice { Replace, Skip, Resume, CancelJob };

struct ConflictQuestion {
  std::string localPath;
  int64_t localSize = 0;
  int64_t remoteSize = 0;
  bool canResume = false;  // the local file is shorter and the transfer is binary
};

struct ConflictAnswer {
  ConflictChoice choice = ConflictChoice::Skip;
  bool forAll = false;  // the same answer for every later conflict of the job
};

class CJobPrompter {
 public:
  virtual ~CJobPrompter() = default;
  virtual ConflictAnswer AskConflict(const ConflictQuestion& question) = 0;
  // The one question before a tree is deleted.
  virtual bool ConfirmDelete(int64_t files, int64_t folders) = 0;
};

class CJobObserver {
 public:
  virtual ~CJobObserver() = default;
  virtual void JobProgressed(const JobProgress& progress) = 0;
  virtual void JobFinished(const JobOutcome& outcome) = 0;
};
