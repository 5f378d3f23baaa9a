/*
 * Receives a file's bytes under a sibling name and renames it to the target at the end, and reads
 * a local file to be sent. A sink is opened either with a random temporary name or with the fixed
 * partial name, then takes writes until Commit, Discard or Keep ends it. The descriptor and the
 * sibling's name are the shared state: whichever step gives the file up clears both, so that later
 * cleanup touches nothing on disk. Failures come back as false or -1, mostly with a text left in
 * the error string.
 */
#include "ftp/engine/transfer/LocalFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

#include "framework/text/PathHelpers.h"
#include "framework/text/SafeFile.h"

namespace transfer {
namespace {

// Long names leave room for the temporary name's prefix and suffix within NAME_MAX.
constexpr size_t kTempNameStemLimit = 200;
// The temporary name ends in a random number below this.
constexpr unsigned kTempNumberLimit = 1000000000u;
// The highest number gives the most digits, here the nine of 999999999, so a check made with it
// covers whichever number is drawn later.
const std::string kLongestTempNumber = std::to_string(kTempNumberLimit - 1);

// With the cut at 200 bytes the longest temporary name is 1 + 200 + 6 + 9 = 216 bytes.
std::string TempStem(const std::string& targetName) { return "." + targetName.substr(0, kTempNameStemLimit) + ".part-"; }

bool NamesFit(const std::string& folder, const std::string& targetName, const std::string& targetPath,
              const std::string& longestTempName) {
  const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const long pathMax = ::pathconf(folder.c_str(), _PC_PATH_MAX);
  // pathconf gives -1 when there is no fixed limit or the query fails; the check is then skipped
  // rather than refusing the name.
  const auto tooLong = [](size_t length, long limit) { return limit > 0 && length > static_cast<size_t>(limit); };
  // The path limit counts the terminating null, hence the + 1; the name limit does not.
  return !(tooLong(targetName.size(), nameMax) || tooLong(longestTempName.size(), nameMax) ||
           tooLong(targetPath.size() + 1, pathMax) || tooLong(JoinPath(folder, longestTempName).size() + 1, pathMax));
}

}  // namespace

CLocalFileSink::~CLocalFileSink() {
  // A retrieve dropped midway (the connection lost, the session reset) leaves its partial
  // file for the next one.
  if (partial_) {
    Keep();
  } else {
    Discard();
  }
}

void CLocalFileSink::Fail(const char* what, int error) {
  error_ = std::string(what) + ": " + std::strerror(error);
}

bool CLocalFileSink::Open(const std::string& targetPath) {
  // Ends whatever this sink still had open. A partial file is unlinked here too, so one that
  // should survive needs Keep first.
  Discard();
  partial_ = false;
  error_.clear();
  targetPath_ = targetPath;
  FolderAndName where = SplitFolderAndName(targetPath);
  folder_ = std::move(where.folder);
  targetName_ = std::move(where.name);
  if (targetName_.empty() || targetName_ == "." || targetName_ == "..") {
    error_ = "not a file name: " + targetPath;
    return false;
  }
  const std::string stem = TempStem(targetName_);
  // Checked now, before the server is asked for anything: a name the file system cannot
  // take would otherwise fail only at the rename, after the whole download.
  if (!FitsFileSystem(stem + kLongestTempNumber)) return false;
  std::random_device random;
  FileOpenResult opened;
  // Only a name already taken is worth another draw; other errors would come back the same, so
  // they end the loop at once.
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempName_ = stem + std::to_string(random() % kTempNumberLimit);
    opened = CreateFileInFolder(folder_, tempName_, CreateMode::kNew, 0666);
    if (opened.ok() || opened.error != EEXIST) break;
  }
  if (!opened.ok()) {
    Fail("cannot create the file", opened.error);
    // The last name tried may be someone else's file. Cleared, it cannot be unlinked by a later
    // Discard.
    tempName_.clear();
    return false;
  }
  fd_ = opened.fd;
  return true;
}

bool CLocalFileSink::FitsFileSystem(const std::string& longestTempName) {
  if (!NamesFit(folder_, targetName_, targetPath_, longestTempName)) {
    Fail("cannot create the file", ENAMETOOLONG);
    return false;
  }
  return true;
}

bool CLocalFileSink::NameFits(const std::string& targetPath, bool partial) {
  const FolderAndName where = SplitFolderAndName(targetPath);
  // The two modes can differ for one target: with a limit of 255, a name of 251 bytes passes with
  // its shortened temporary name, but its partial name takes 1 + 251 + 5 = 257 and fails.
  const std::string longestTempName = partial ? PartialName(where.name) : TempStem(where.name) + kLongestTempNumber;
  return NamesFit(where.folder, where.name, targetPath, longestTempName);
}

bool CLocalFileSink::Write(const char* data, size_t length) {
  // write may take fewer bytes than asked, so the loop goes on with the rest; a signal before the
  // first byte just repeats the call.
  while (length > 0) {
    ssize_t written = ::write(fd_, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write the file", errno);
      return false;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

// No fsync: a download can be fetched again, and waiting for the disk would halve the
// speed of a large one. The rename alone keeps a half-written file from ever showing under
// the target's name.
bool CLocalFileSink::Commit() {
  if (fd_ < 0) return false;
  int fd = fd_;
  // Forgotten before the close, because Linux releases the descriptor even when close reports an
  // error; Discard would otherwise close it a second time.
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail("cannot write the file", errno);
    Discard();
    return false;
  }
  if (::rename(JoinPath(folder_, tempName_).c_str(), targetPath_.c_str()) != 0) {
    Fail("cannot put the file in place", errno);
    Discard();
    return false;
  }
  // The temporary name no longer exists after the rename, and an empty one keeps Discard from
  // trying to unlink it.
  tempName_.clear();
  return true;
}

void CLocalFileSink::Discard() {
  partial_ = false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempName_.empty()) ::unlink(JoinPath(folder_, tempName_).c_str());
  tempName_.clear();
}

bool CLocalFileSink::OpenPartial(const std::string& targetPath, int64_t* existing) {
  Discard();
  error_.clear();
  targetPath_ = targetPath;
  FolderAndName where = SplitFolderAndName(targetPath);
  folder_ = std::move(where.folder);
  targetName_ = std::move(where.name);
  if (targetName_.empty() || targetName_ == "." || targetName_ == "..") {
    error_ = "not a file name: " + targetPath;
    return false;
  }
  const std::string name = PartialName(targetName_);
  if (!FitsFileSystem(name)) return false;
  const FileOpenResult opened = CreateFileInFolder(folder_, name, CreateMode::kAppend, 0666);
  if (!opened.ok()) {
    Fail("cannot create the file", opened.error);
    return false;
  }
  fd_ = opened.fd;
  // Set only once the file is open, so after a failed open Discard leaves an existing partial file
  // alone.
  tempName_ = name;
  partial_ = true;
  *existing = Written();
  return *existing >= 0;
}

bool CLocalFileSink::Restart() {
  if (fd_ < 0) return false;
  // ftruncate does not move the file offset, so it is set back separately.
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
    Fail("cannot write the file", errno);
    return false;
  }
  return true;
}

void CLocalFileSink::Keep() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // With the name forgotten, neither a later Discard nor the next Open removes the file that was
  // kept.
  tempName_.clear();
  partial_ = false;
}

int64_t CLocalFileSink::Written() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return -1;
  // The size comes from the file itself, so for a partial file it includes what earlier retrieves
  // left there.
  return static_cast<int64_t>(info.st_size);
}

int64_t CLocalFileSink::PartialSize(const std::string& targetPath) {
  const FolderAndName where = SplitFolderAndName(targetPath);
  if (where.name.empty()) return -1;
  struct stat info {};
  // lstat does not follow a symlink, so a link under the partial name counts as no partial file.
  if (::lstat(JoinPath(where.folder, PartialName(where.name)).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return -1;
  }
  return static_cast<int64_t>(info.st_size);
}

CLocalFileSource::~CLocalFileSource() { Close(); }

bool CLocalFileSource::Open(const std::string& path) {
  Close();
  error_.clear();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  struct stat info {};
  // The check is made on the open descriptor, so it holds for the very file that will be read. If
  // fstat fails, the zeroed mode leads to the second text.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = S_ISDIR(info.st_mode) ? "is a folder" : "not a regular file";
    // Close leaves the error text alone, so the reason set just before survives.
    Close();
    return false;
  }
  // The size as of opening; it does not follow a file that grows or shrinks while it is read.
  size_ = static_cast<int64_t>(info.st_size);
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  return true;
}

int64_t CLocalFileSource::Read(char* buffer, size_t capacity) {
  for (;;) {
    ssize_t got = ::read(fd_, buffer, capacity);
    if (got >= 0) return got;
    if (errno != EINTR) {
      error_ = std::strerror(errno);
      return -1;
    }
  }
}

void CLocalFileSource::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

}  // namespace transfer
