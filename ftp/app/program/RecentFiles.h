#pragma once
// The recent site files of the FTP Site menu, most recent first, kept in the program
// key's "Recent File List" section as File1, File2, ...

#include <string>
#include <vector>

class CRecentFileList {
 public:
  explicit CRecentFileList(int size) : size_(size) {}
  void Load();
  // Puts `path` first (once) and stores the list.
  void Add(const std::string& path);
  // Drops a file that could not be opened and stores the list.
  void Remove(const std::string& path);
  const std::vector<std::string>& Files() const { return files_; }

 private:
  void Store() const;

  int size_;
  std::vector<std::string> files_;
};
