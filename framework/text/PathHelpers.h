#pragma once
// Paths as the programs build them: UTF-8 text with `/` between folder names. A `:` is an
// ordinary character of a file name here.

#include <string>
#include <string_view>

struct SplitPathResult {
  std::string folder;     // everything before the last `/`; "/" for a file in the root
  std::string name;       // the last part up to its last dot
  std::string extension;  // what follows that dot, without it
};

SplitPathResult SplitPath(std::string_view path);

struct FolderAndName {
  std::string folder;  // "." for a bare name, "/" for a file in the root
  std::string name;    // everything after the last `/`
};

// Where a file lives and what it is called, in the form open and rename take them.
FolderAndName SplitFolderAndName(std::string_view path);

// folder + "/" + name, without doubling a `/` that ends the folder. An empty folder still
// gets the separator, so the result is "/" + name.
std::string JoinPath(std::string_view folder, std::string_view name);

// Creates every folder along `path`. True when the whole path is a folder afterwards;
// callers that only want the folders to be there when possible may ignore the result.
bool CreatePath(const std::string& path);

// Deletes the files in `folder` whose names match the shell `pattern` ("*" for all),
// without entering subfolders, then removes the folder itself when `remove` is set.
void EmptyFolder(const std::string& folder, bool remove, const std::string& pattern);

// A new private (0700) folder below $XDG_RUNTIME_DIR, or below the cache folder when there
// is none or it cannot take one; empty when none could be made.
std::string MakeTempFolder();

// Owns a folder from MakeTempFolder and empties and removes it when destroyed.
class CTempFolder {
 public:
  CTempFolder() : path_(MakeTempFolder()) {}
  ~CTempFolder();
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
