/*
 * Splits and joins paths purely as text, and separately makes and clears folders on disk.
 * Temporary folders are created under the runtime folder or, failing that, the cache;
 * CTempFolder's destructor clears its folder through EmptyFolder.
 */
#include "framework/text/PathHelpers.h"

#include "platform/xdg/XdgDirs.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

// "/a/b.tar.gz" gives folder "/a", name "b.tar" and extension "gz". The dot is sought after the
// last slash, so one in a folder's name does not count; ".profile" gives an empty name and the
// extension "profile".
SplitPathResult SplitPath(std::string_view path) {
  SplitPathResult result;
  std::string_view rest = path;
  const size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) {
    result.folder = std::string(path.substr(0, slash == 0 ? 1 : slash));
    rest = path.substr(slash + 1);
  }
  const size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) {
    result.name = std::string(rest);
  } else {
    result.name = std::string(rest.substr(0, dot));
    result.extension = std::string(rest.substr(dot + 1));
  }
  return result;
}

FolderAndName SplitFolderAndName(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {".", std::string(path)};
  // A slash at position 0 is the root itself and is kept, or "/x" would get an empty folder.
  return {slash == 0 ? "/" : std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  // An empty folder counts as the root: joining "" and "x" gives "/x".
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool CreatePath(const std::string& path) {
  // Makes the ancestors from the top down, for "/a/b/c" first "/a", then "/a/b". The results of
  // mkdir are ignored because it also fails for a folder that exists; the check at the end
  // decides.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (path[slash - 1] == '/') continue;
    mkdir(path.substr(0, slash).c_str(), 0777);
  }
  if (!path.empty()) mkdir(path.c_str(), 0777);
  return IsFolder(path);
}

void EmptyFolder(const std::string& folder, bool remove, const std::string& pattern) {
  if (DIR* dir = opendir(folder.c_str())) {
    // Names are collected first and removed after closedir, since POSIX does not settle what
    // readdir returns once entries change during the reading.
    std::vector<std::string> doomed;
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
      struct stat st {};
      // lstat: a link is removed itself, never what it points to.
      const std::string path = JoinPath(folder, name);
      if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) doomed.push_back(path);
    }
    closedir(dir);
    for (const auto& path : doomed) unlink(path.c_str());
  }
  // rmdir refuses a folder that is not empty, so one that still holds subfolders or files outside
  // the pattern stays.
  if (remove) rmdir(folder.c_str());
}

namespace {

std::string MakeFolderBelow(const std::string& parent) {
  std::string pattern = JoinPath(parent, "VelmoraTemp-XXXXXX");
  // mkdtemp replaces the X's in place, so on success `pattern` holds the real path; the new folder
  // is open to its owner alone.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

}  // namespace

std::string MakeTempFolder() {
  const std::string runtime = platform::RuntimeFolder();
  if (!runtime.empty() && IsFolder(runtime)) {
    // It may be there and still refuse us, as after a switch of user.
    std::string folder = MakeFolderBelow(runtime);
    if (!folder.empty()) return folder;
  }
  const std::string cache = platform::CacheHome() + "/velmora";
  CreatePath(cache);
  return MakeFolderBelow(cache);
}

CTempFolder::~CTempFolder() {
  // An empty path_, the value MakeTempFolder returns on failure, means there is nothing to remove.
  if (!path_.empty()) EmptyFolder(path_, true, "*");
}
