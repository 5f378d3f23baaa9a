#pragma once
// The records of the remote folder tree: what a listing told us about one folder and about
// each file in it. Names and texts are the server's raw bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// The files of one folder, in listing order. Files restored from a site file may be kept
// compact (their texts and sizes packed into one block) until something reads them as
// records: a site that remembers many large folders then takes little more memory than its
// file, and a folder's records are made when it is shown or changed.
class CFolderFiles {
 public:
  using iterator = std::vector<FileNode>::iterator;
  using const_iterator = std::vector<FileNode>::const_iterator;

  std::size_t size() const { return packedCount_ != 0 ? packedCount_ : records_.size(); }
  bool empty() const { return size() == 0; }
  iterator begin() { return Records().begin(); }
  iterator end() { return Records().end(); }
  const_iterator begin() const { return Records().begin(); }
  const_iterator end() const { return Records().end(); }
  FileNode& operator[](std::size_t i) { return Records()[i]; }
  const FileNode& operator[](std::size_t i) const { return Records()[i]; }
  const FileNode& at(std::size_t i) const { return Records().at(i); }
  FileNode& front() { return Records().front(); }
  const FileNode& front() const { return Records().front(); }
  FileNode& back() { return Records().back(); }
  void push_back(FileNode file) { Records().push_back(std::move(file)); }
  iterator insert(const_iterator at, FileNode file) { return Records().insert(at, std::move(file)); }
  void assign(std::size_t count, const FileNode& file) {
    clear();
    records_.assign(count, file);
  }
  void clear();

  // Appends a file in the compact form (as records when the files are records already).
  void AppendCompact(std::string_view name, std::string_view sizeText, std::int64_t size, std::string_view info);
  bool IsCompact() const { return packedCount_ != 0; }
  // Calls visit(name, sizeText, size, info) for each file in order, without making records.
  template <typename Visit>
  void ForEach(Visit visit) const {
    if (packedCount_ == 0) {
      for (const FileNode& file : records_) visit(file.name, file.sizeText, file.size, file.info);
      return;
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < packedCount_; ++i) {
      const std::string_view name = TakeText(at), sizeText = TakeText(at);
      const std::int64_t size = TakeSize(at);
      visit(name, sizeText, size, TakeText(at));
    }
  }

 private:
  std::vector<FileNode>& Records() const;
  std::string_view TakeText(std::size_t& at) const;
  std::int64_t TakeSize(std::size_t& at) const;

  // Either the records or the packed block hold the files, never both.
  mutable std::vector<FileNode> records_;
  mutable std::string packed_;
  mutable std::size_t packedCount_ = 0;
};

struct FolderNode {
  std::string sizeText;
  std::int64_t size = 0;
  std::string info;
  std::optional<std::string> linkTarget;  // set for a link to a folder
  std::string rawLine;
  CFolderFiles files;
  FolderState state = FolderState::Unlisted;

  bool IsLink() const { return linkTarget.has_value(); }
};
