#include "ftp/app/dragdrop/LocalDrop.h"

#include "ftp/app/dragdrop/TransferWatch.h"
#include "ftp/app/sitecommands/ItemCommands.h"
#include "ftp/engine/session/LogSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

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

std::string NameOf(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const std::size_t slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// The entries of a dropped folder that the send leaves out: everything but its plain files.
void NoteWhatStaysBehind(const std::string& folder, std::vector<std::string>& notes) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<std::string> lines;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const fs::file_status status = entry.symlink_status(error);
    if (fs::is_regular_file(status)) continue;
    const std::string name = NameOf(folder) + "/" + entry.path().filename().string();
    const char* why = fs::is_directory(status) ? "a folder" : fs::is_symlink(status) ? "a link" : "not a plain file";
    lines.push_back("Not sent (" + std::string(why) + "): " + name);
  }
  std::sort(lines.begin(), lines.end());
  notes.insert(notes.end(), lines.begin(), lines.end());
}

struct ExaminedDrop {
  std::vector<std::string> sendable;  // readable plain files and folders that can be entered
  std::vector<std::string> notSent;   // log lines for the entries of folders that stay behind
};

// Sorts the paths as a drop takes them; a path that is neither is skipped without a word.
ExaminedDrop ExamineDroppedPaths(const std::vector<std::string>& paths) {
  ExaminedDrop drop;
  for (const std::string& path : paths) {
    if (CanEnter(path)) {
      drop.sendable.push_back(path);
      NoteWhatStaysBehind(path, drop.notSent);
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
  if (!items_.SendLocalItems(drop.sendable, refresh, folder, watch_.NewTag())) return false;
  CLogSink& log = doc_.Engine().Log();
  log.LogCategory(LogCategory::Info);
  for (const std::string& line : drop.notSent) log.LogFormat("%s", {line});
  return true;
}
