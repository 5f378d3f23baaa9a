/*
 * Looks at the local disk for folder jobs, using lstat so that a link is seen as a link and not as
 * its target. WalkLocal sorts each given path into folders, files and skipped entries, and
 * WalkFolder does the same recursively for what a folder holds. An entry that cannot be read goes
 * to the skipped list and the walk goes on.
 */
#include "ftp/engine/job/LocalTree.h"

#include "framework/text/PathHelpers.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace job {
namespace {

// "/data/a/" becomes "/data/a", so that the last part of the path gives the folder's name; a lone
// "/" is kept.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string RelativeJoin(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

void WalkFolder(const std::string& localFolder, const std::string& relative, LocalWalk& walk) {
  // Added before anything inside it, which gives the order of parent before child that making the
  // folders remotely relies on.
  walk.folders.push_back(relative);
  std::error_code error;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(localFolder, error)) {
    names.push_back(entry.path().filename().string());
  }
  // The folder itself is already in walk.folders, so it is still made on the server, with nothing
  // in it.
  if (error) {
    walk.skipped.push_back(localFolder + ": cannot be read (" + error.message() + ")");
    return;
  }
  // The directory iterator gives names in no fixed order; sorting makes the order of sending
  // repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = JoinPath(localFolder, name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      walk.skipped.push_back(path + ": " + std::strerror(errno));
    } else if (S_ISDIR(info.st_mode)) {
      WalkFolder(path, RelativeJoin(relative, name), walk);
    } else if (S_ISREG(info.st_mode)) {
      walk.files.push_back({path, relative, static_cast<int64_t>(info.st_size)});
    } else if (S_ISLNK(info.st_mode)) {
      walk.skipped.push_back(path + ": a link, not sent");
    } else {
      walk.skipped.push_back(path + ": not a plain file, not sent");
    }
  }
}

}  // namespace

bool MakeLocalFolder(const std::string& path, std::string& error) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  // Kept at once, because the lstat below may overwrite errno.
  const int made = errno;
  struct stat info {};
  if (made == EEXIST && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
  error = made == EEXIST ? "something that is not a folder is in the way" : std::strerror(made);
  return false;
}

LocalWalk WalkLocal(const std::vector<std::string>& paths) {
  LocalWalk walk;
  for (const std::string& given : paths) {
    const std::string path = WithoutTrailingSlashes(given);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      walk.skipped.push_back(path + ": " + std::strerror(errno));
    } else if (S_ISDIR(info.st_mode)) {
      // Only the last part of the given path is recreated: "/data/a" gives the relative folder
      // "a", and a folder "b" inside it "a/b".
      WalkFolder(path, SplitFolderAndName(path).name, walk);
    } else if (struct stat target {}; ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
      // A file the user picked is sent even when it is reached through a link; inside a
      // folder, links are not followed.
      walk.files.push_back({path, std::string(), static_cast<int64_t>(target.st_size)});
    } else if (S_ISLNK(info.st_mode)) {
      walk.skipped.push_back(path + ": a link, not sent");
    } else {
      walk.skipped.push_back(path + ": not a plain file, not sent");
    }
  }
  return walk;
}

}  // namespace job
