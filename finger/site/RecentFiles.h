#pragma once
// The site files opened or saved last, most recent first, as the File menu lists them;
// kept in the program's "Recent File List" settings as File1, File2, ...

#include <string>
#include <vector>

namespace finger {

class CRecentFiles {
 public:
  explicit CRecentFiles(int size) : size_(size) {}
  void Load();
  // Moves or adds the path to the front and stores the list.
  void Add(const std::string& path);
  void Remove(const std::string& path);
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  void Save() const;

  int size_;
  std::vector<std::string> paths_;
};

}  // namespace finger
