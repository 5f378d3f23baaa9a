// The two transfers of an SftpClient. A download keeps many read requests in flight, as
// OpenSSH's client does, so a long round trip does not pace it; an upload writes pieces as
// large as servers accept in one request, waiting for each one's answer, because the
// library offers no writes that could be left outstanding.

#include "platform/ssh/SftpClient.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <fcntl.h>

#include <deque>
#include <vector>

namespace platform {
namespace {

constexpr uint32_t kReadRequestSize = 64 * 1024;
constexpr size_t kReadsInFlight = 32;
// OpenSSH's server takes messages of up to 256 KiB; the rest of a write request fits in
// what is left over.
constexpr size_t kWriteSize = 240 * 1024;

struct PendingRead {
  int id;
  int64_t offset;
};

// Takes the answers of the reads still outstanding, so the library frees what they hold.
void Drain(sftp_file file, std::deque<PendingRead>& pending, std::vector<char>& scratch) {
  for (const PendingRead& read : pending) sftp_async_read(file, scratch.data(), kReadRequestSize, read.id);
  pending.clear();
}

class FileCloser {
 public:
  explicit FileCloser(sftp_file file) : file_(file) {}
  ~FileCloser() {
    if (file_ != nullptr) sftp_close(file_);
  }
  // Closes now and says whether the server accepted the close (for a written file, that
  // it has everything).
  bool Close() {
    const int rc = sftp_close(file_);
    file_ = nullptr;
    return rc == SSH_NO_ERROR;
  }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  sftp_file file_;
};

}  // namespace

SftpStatus SftpClient::Download(const std::string& remotePath, int64_t offset, const PieceSink& sink,
                                TransferControl& control) {
  if (sftp_ == nullptr) return StatusOf("Cannot retrieve", remotePath);
  sftp_file file = sftp_open(sftp_, remotePath.c_str(), O_RDONLY, 0);
  if (file == nullptr) return StatusOf("Cannot retrieve", remotePath);
  FileCloser closer(file);
  if (sftp_attributes attributes = sftp_fstat(file)) {
    if ((attributes->flags & SSH_FILEXFER_ATTR_SIZE) != 0) control.remoteSize = static_cast<int64_t>(attributes->size);
    sftp_attributes_free(attributes);
  }
  if (control.remoteSize >= 0 && offset > control.remoteSize) offset = 0;
  if (offset > 0 && sftp_seek64(file, static_cast<uint64_t>(offset)) != 0) return StatusOf("Cannot retrieve", remotePath);
  control.moved = offset;
  std::vector<char> buffer(kReadRequestSize);
  std::deque<PendingRead> pending;
  int64_t next = offset;
  bool ended = false;
  for (;;) {
    // Without a size from the server the file is read until it says it ended.
    while (!ended && pending.size() < kReadsInFlight && (control.remoteSize < 0 || next < control.remoteSize)) {
      const int id = sftp_async_read_begin(file, kReadRequestSize);
      if (id < 0) {
        Drain(file, pending, buffer);
        return StatusOf("Cannot retrieve", remotePath);
      }
      pending.push_back({id, next});
      next += kReadRequestSize;
    }
    if (pending.empty()) break;
    const PendingRead read = pending.front();
    pending.pop_front();
    const int got = sftp_async_read(file, buffer.data(), kReadRequestSize, read.id);
    if (got < 0) {
      Drain(file, pending, buffer);
      return StatusOf("Cannot retrieve", remotePath);
    }
    if (got == 0) {
      ended = true;
      continue;
    }
    if (!sink(buffer.data(), static_cast<size_t>(got))) {
      Drain(file, pending, buffer);
      SftpStatus status;
      status.ok = false;
      status.message = "The local file could not be written";
      return status;
    }
    control.moved += got;
    if (control.cancel) {
      Drain(file, pending, buffer);
      SftpStatus status;
      status.ok = false;
      status.cancelled = true;
      status.message = "Cancelled";
      return status;
    }
    if (static_cast<uint32_t>(got) < kReadRequestSize && !ended) {
      // A short answer in the middle: what the requests behind it asked for no longer
      // follows on, so they are dropped and reading goes on right after it.
      const int64_t resume = read.offset + got;
      Drain(file, pending, buffer);
      if (control.remoteSize >= 0 && resume >= control.remoteSize) break;
      if (sftp_seek64(file, static_cast<uint64_t>(resume)) != 0) return StatusOf("Cannot retrieve", remotePath);
      next = resume;
    }
  }
  if (!closer.Close() && !IsConnected()) return StatusOf("Cannot retrieve", remotePath);
  return SftpStatus::Ok();
}

SftpStatus SftpClient::Upload(const std::string& remotePath, int64_t offset, const PieceSource& source,
                              TransferControl& control) {
  if (sftp_ == nullptr) return StatusOf("Cannot send", remotePath);
  const int flags = O_WRONLY | O_CREAT | (offset > 0 ? 0 : O_TRUNC);
  sftp_file file = sftp_open(sftp_, remotePath.c_str(), flags, 0644);
  if (file == nullptr) return StatusOf("Cannot send", remotePath);
  FileCloser closer(file);
  if (offset > 0 && sftp_seek64(file, static_cast<uint64_t>(offset)) != 0) return StatusOf("Cannot send", remotePath);
  control.moved = offset;
  std::vector<char> buffer(kWriteSize);
  for (;;) {
    if (control.cancel) {
      SftpStatus status;
      status.ok = false;
      status.cancelled = true;
      status.message = "Cancelled";
      return status;
    }
    const int64_t got = source(buffer.data(), buffer.size());
    if (got < 0) {
      SftpStatus status;
      status.ok = false;
      status.message = "The local file could not be read";
      return status;
    }
    if (got == 0) break;
    const ssize_t written = sftp_write(file, buffer.data(), static_cast<size_t>(got));
    if (written != got) return StatusOf("Cannot send", remotePath);
    control.moved += got;
  }
  if (!closer.Close()) return StatusOf("Cannot send", remotePath);
  return SftpStatus::Ok();
}

}  // namespace platform
