#pragma once
// The local side of folder jobs: folders made for a retrieved tree, and the walk over the
// local files and folders a send takes.

#include <cstdint>
#include <string>
#include <vector>

namespace job {

// Makes `path` a folder, or accepts the folder that is there already. A link, file or
// anything else in its place is refused, so that nothing is written through it.
bool MakeLocalFolder(const std::string& path, std::string& error);

struct LocalFile {
  std::string path;
  // The folder it goes into, relative to the send's remote folder ("" for the folder itself).
  std::string relativeFolder;
  int64_t size = 0;
};

struct LocalWalk {
  // Relative folder paths, each after its parent.
  std::vector<std::string> folders;
  std::vector<LocalFile> files;
  // What is not sent, each with its reason, for the log.
  std::vector<std::string> skipped;
};

// Walks the given files and folders (folders with all they hold) without following links;
// links, pipes, devices and sockets are named in `skipped`.
LocalWalk WalkLocal(const std::vector<std::string>& paths);

}  // namespace job
