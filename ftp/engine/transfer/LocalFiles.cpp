#include "ftp/engine/transfer/LocalFiles.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace transfer {
namespace {

// Long names leave room for the temporary name's prefix and suffix within NAME_MAX.
constexpr size_t kTempNameStemLimit = 200;

std::string RandomSuffix() {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[8] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Fall back to something that still differs between processes and calls.
    static unsigned counter = 0;
    unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u + ++counter;
    for (auto& b : bytes) b = static_cast<unsigned char>(seed >>= 3);
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix.push_back(kAlphabet[b % (sizeof kAlphabet - 1)]);
  return suffix;
}

}  // namespace

CLocalFileSink::~CLocalFileSink() { Discard(); }

void CLocalFileSink::Fail(const char* what) {
  error_ = std::string(what) + ": " + std::strerror(errno);
}

void CLocalFileSink::CloseAll() {
  if (fd_ >= 0) ::close(fd_);
  if (folderFd_ >= 0) ::close(folderFd_);
  fd_ = -1;
  folderFd_ = -1;
}

bool CLocalFileSink::Open(const std::string& targetPath) {
  Discard();
  error_.clear();
  targetPath_ = targetPath;
  size_t slash = targetPath.rfind('/');
  std::string folder = slash == std::string::npos ? "." : targetPath.substr(0, slash);
  if (folder.empty()) folder = "/";
  targetName_ = slash == std::string::npos ? targetPath : targetPath.substr(slash + 1);
  if (targetName_.empty() || targetName_ == "." || targetName_ == "..") {
    error_ = "not a file name: " + targetPath;
    return false;
  }
  folderFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) {
    Fail("cannot open the folder");
    return false;
  }
  std::string stem = targetName_.substr(0, kTempNameStemLimit);
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempName_ = "." + stem + ".part-" + RandomSuffix();
    fd_ = ::openat(folderFd_, tempName_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    if (errno != EEXIST) break;
  }
  Fail("cannot create the file");
  tempName_.clear();
  CloseAll();
  return false;
}

bool CLocalFileSink::Write(const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd_, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write the file");
      return false;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

bool CLocalFileSink::Commit() {
  if (fd_ < 0) return false;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail("cannot write the file");
    Discard();
    return false;
  }
  if (::renameat(folderFd_, tempName_.c_str(), folderFd_, targetName_.c_str()) != 0) {
    Fail("cannot put the file in place");
    Discard();
    return false;
  }
  tempName_.clear();
  CloseAll();
  return true;
}

void CLocalFileSink::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempName_.empty() && folderFd_ >= 0) ::unlinkat(folderFd_, tempName_.c_str(), 0);
  tempName_.clear();
  CloseAll();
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
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = S_ISDIR(info.st_mode) ? "is a folder" : "not a regular file";
    Close();
    return false;
  }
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
