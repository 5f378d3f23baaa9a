#include "ftp/app/dragdrop/LocalDrop.h"

#include "ftp/app/dragdrop/TransferWatch.h"
#include "ftp/app/sitecommands/ItemCommands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


namespace {

bool CanEnter(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(path.c_str(), R_OK | X_OK) == 0;
}

bool CanRead(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Without blocking: the path may have become a pipe since it was looked at.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

struct ExaminedDrop {
  std::vector<std::string> sendable;  // readable plain files and folders that can be entered
};

// Sorts the paths as a drop takes them; a path that is neither is skipped without a word.
ExaminedDrop ExamineDroppedPaths(const std::vector<std::string>& paths) {
  ExaminedDrop drop;
  for (const std::string& path : paths) {
    if (CanEnter(path)) {
      // A folder goes whole; the send names each link and special file it leaves out.
      drop.sendable.push_back(path);
    } else if (CanRead(path)) {
      drop.sendable.push_back(path);
    }
  }
  return drop;
}

}  // namespace

CLocalDrop::CLocalDrop(CFtpDoc& doc, CItemCommands& items, CDropTransferWatch& watch)
    : doc_(doc), items_(items), watch_(watch) {}

bool CLocalDrop::CanSend() const { return doc_.IsOpen() && doc_.Engine().IsConnected(); }

bool CLocalDrop::Send(const std::vector<std::string>& paths, const std::optional<std::string>& folder,
                      bool refresh) {
  if (!CanSend()) return false;
  const ExaminedDrop drop = ExamineDroppedPaths(paths);
  if (drop.sendable.empty()) return false;
  return items_.SendLocalItems(drop.sendable, refresh, folder, watch_.NewTag());
}
