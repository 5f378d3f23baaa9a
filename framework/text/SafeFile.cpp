/*
 * Opens files for writing relative to an open folder descriptor, either directly or through a
 * temporary file renamed over the target. Both routes check the name with IsSingleComponent and
 * open with OpenRegularAt. The atomic writer holds its folder descriptor until destruction,
 * because creating, renaming and removing the temporary file all go through it. An error kept in
 * error_ makes later Write and Commit calls fail.
 */
#include "framework/text/SafeFile.h"

#include "framework/text/PathHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace {

// A NUL inside the name would end it early once it is passed on as a C string, so the file opened
// would not have the name that was checked.
bool IsSingleComponent(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

int OpenFolder(const std::string& folder) {
  return open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Opens without following a link at the name and without blocking on a pipe, then makes
// sure that what was opened is a plain file before anyone writes to it.
int OpenRegularAt(int folderFd, const std::string& name, int extraFlags, int permissions) {
  const int fd = openat(folderFd, name.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                            extraFlags,
                        permissions);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    // Set after close, which may change errno itself; callers read the reason from errno.
    errno = EINVAL;
    return -1;
  }
  // O_NONBLOCK was needed only for the open; the other status flags are kept.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than it was given, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

FileOpenResult CreateFileInFolder(const std::string& folder, std::string_view name,
                                  CreateMode mode, int permissions) {
  if (!IsSingleComponent(name)) return {-1, EINVAL};
  const int folderFd = OpenFolder(folder);
  if (folderFd < 0) return {-1, errno};
  const int flags = mode == CreateMode::kNew ? O_EXCL : mode == CreateMode::kReplace ? O_TRUNC : 0;
  const int fd = OpenRegularAt(folderFd, std::string(name), flags, permissions);
  // Saved before the folder is closed, since close may overwrite errno.
  const int error = fd < 0 ? errno : 0;
  close(folderFd);
  if (fd >= 0 && mode == CreateMode::kAppend && lseek(fd, 0, SEEK_END) < 0) {
    const int seekError = errno;
    close(fd);
    return {-1, seekError};
  }
  return {fd, error};
}

CAtomicFileWriter::CAtomicFileWriter(const std::string& folder, std::string_view name,
                                     int permissions)
    : name_(name) {
  if (!IsSingleComponent(name)) {
    error_ = EINVAL;
    return;
  }
  folderFd_ = OpenFolder(folder);
  if (folderFd_ < 0) {
    error_ = errno;
    return;
  }
  // A name close to the length limit leaves no room for the prefix and suffix.
  const std::string stem = "." + name_.substr(0, 200) + ".";
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    // For report.txt this gives a name like .report.txt.123456789; with the stem cut to 200 bytes,
    // it has at most 211.
    tempName_ = stem + std::to_string(random() % 1000000000u);
    fd_ = OpenRegularAt(folderFd_, tempName_, O_EXCL, permissions);
    // Only a name already taken is worth another draw; any other error would come back.
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    error_ = errno;
    // The name may belong to a file this object did not create, so Discard must not find it here.
    tempName_.clear();
  }
}

CAtomicFileWriter::~CAtomicFileWriter() {
  Discard();
  if (folderFd_ >= 0) close(folderFd_);
}

// Each member is reset once dealt with, so the destructor can call this again after Commit has.
void CAtomicFileWriter::Discard() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!tempName_.empty()) {
    unlinkat(folderFd_, tempName_.c_str(), 0);
    tempName_.clear();
  }
}

bool CAtomicFileWriter::Write(std::string_view bytes) {
  if (!ok()) return false;
  if (!WriteAll(fd_, bytes)) error_ = errno;
  return ok();
}

bool CAtomicFileWriter::Commit() {
  if (!ok()) {
    Discard();
    return false;
  }
  // The data must be on disk before the rename makes them the file, or a crash could
  // leave an empty file where the old one was.
  if (fsync(fd_) != 0 || close(fd_) != 0) {
    error_ = errno;
    fd_ = -1;
    Discard();
    return false;
  }
  fd_ = -1;
  if (renameat(folderFd_, tempName_.c_str(), folderFd_, name_.c_str()) != 0) {
    error_ = errno;
    Discard();
    return false;
  }
  // The temporary name no longer exists; clearing it leaves Discard nothing to unlink.
  tempName_.clear();
  // Flushes the folder entry, so that the rename itself reaches the disk; its result does not
  // change the outcome.
  fsync(folderFd_);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, int* error,
                         int permissions) {
  const FolderAndName where = SplitFolderAndName(path);
  CAtomicFileWriter writer(where.folder, where.name, permissions);
  const bool done = writer.Write(bytes) && writer.Commit();
  if (error) *error = done ? 0 : writer.error();
  return done;
}
