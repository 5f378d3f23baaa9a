#include "faxhost/files/PrivateData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/xdg/XdgDirs.h"

namespace faxtide {
namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

std::string Why(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// `path` without trailing slashes and without "." and ".." steps, so that folders can
// be compared by their text.
std::string Clean(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string clean = path.empty() || path[0] != '/' ? "" : "/";
  for (size_t i = 0; i < parts.size(); ++i) clean += (i ? "/" : "") + parts[i];
  return clean.empty() ? "." : clean;
}

bool IsWithin(const std::string& path, const std::string& folder) {
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
          path[folder.size()] == '/');
}

// Narrows the existing file or folder `path` to its owner.
bool Narrow(const std::string& path, std::string* error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    *error = Why("cannot examine", path);
    return false;
  }
  if ((st.st_mode & kOthersBits) == 0) return true;
  if (chmod(path.c_str(), (st.st_mode & 07777) & ~kOthersBits) == 0) return true;
  *error = Why("cannot make private", path);
  return false;
}

}  // namespace

std::string ProgramDataFolder() { return platform::DataHome() + "/velmora"; }

bool MakePrivateFolder(const std::string& folder, std::string* error) {
  std::string target = Clean(folder);
  std::string data = Clean(ProgramDataFolder());
  // Each step from the top: a missing folder is made 0700, an existing one inside the
  // data folder is narrowed.
  size_t end = target[0] == '/' ? 1 : 0;
  while (end != std::string::npos) {
    end = target.find('/', end + 1);
    std::string step = target.substr(0, end);
    if (step.empty() || step == "/") continue;
    struct stat st {};
    if (stat(step.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        *error = Why("cannot examine", step);
        return false;
      }
      if (mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = Why("cannot create the folder", step);
        return false;
      }
      // The umask may have taken bits from the owner, never added any for others.
      continue;
    }
    if (!S_ISDIR(st.st_mode)) {
      errno = ENOTDIR;
      *error = Why("cannot use", step);
      return false;
    }
    if (IsWithin(step, data) && !Narrow(step, error)) return false;
  }
  return true;
}

bool MakePrivateFile(const std::string& path, std::string* error) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = Why("cannot open or create", path);
    return false;
  }
  close(fd);
  return Narrow(path, error);
}

bool NarrowToOwner(const std::string& path, std::string* error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
  return Narrow(path, error);
}

bool WritePrivateFile(const std::string& path, const QByteArray& bytes, std::string* error) {
  QSaveFile file(QString::fromStdString(path));
  // The temporary file is renamed into place, so the mode it has is the mode the job
  // file gets; a new one would otherwise follow the umask.
  if (!file.open(QIODevice::WriteOnly) ||
      !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(bytes) != bytes.size() || !file.commit()) {
    *error = "cannot write " + path + ": " + file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace faxtide
