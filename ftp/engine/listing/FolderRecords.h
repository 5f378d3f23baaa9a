#pragma once
// The records of the remote folder tree: what a listing told us about one folder and about
// each file in it. Names and texts are the server's raw bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// 16 bits in the site file's tree section.
enum class FolderState : std::uint16_t {
  Unlisted = 0,  // never listed
  Listed = 1,    // listed in this connection
  Cached = 2,    // restored from a saved site file
};

struct FileNode {
  std::string name;
  std::string sizeText;  // display form; empty when the listing gave no size
  std::int64_t size = 0;
  std::string info;      // the date or description column as listed
  std::string rawLine;   // the listing line, kept so the parser can read it again
};

struct FolderNode {
  std::string sizeText;
  std::int64_t size = 0;
  std::string info;
  std::optional<std::string> linkTarget;  // set for a link to a folder
  std::string rawLine;
  std::vector<FileNode> files;            // in listing order
  FolderState state = FolderState::Unlisted;

  bool IsLink() const { return linkTarget.has_value(); }
};
