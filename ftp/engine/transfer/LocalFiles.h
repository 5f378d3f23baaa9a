#pragma once
// The local side of a transfer. A retrieved file is written into a temporary file beside
// its target and only renamed over the target once it arrived whole, so a refused or
// broken transfer leaves an existing local file as it was. A sent file is read as it is.

#include <cstddef>
#include <cstdint>
#include <string>

namespace transfer {

class CLocalFileSink {
 public:
  CLocalFileSink() = default;
  ~CLocalFileSink();  // an uncommitted temporary file is removed, a partial file kept
  CLocalFileSink(const CLocalFileSink&) = delete;
  CLocalFileSink& operator=(const CLocalFileSink&) = delete;

  // Creates the temporary file in the target's folder, without following a symlink.
  // `targetPath` is a folder and a file name; the name must already be a safe one.
  bool Open(const std::string& targetPath);
  bool Write(const char* data, size_t length);
  // Closes the temporary file and renames it over the target.
  bool Commit();
  // Removes the temporary file; the target is not touched.
  void Discard();

  // A resumable retrieve writes into a partial file with a fixed name beside the target
  // (".<name>.part"), opened to write at its end; `existing` gets what it holds already.
  bool OpenPartial(const std::string& targetPath, int64_t* existing);
  // Empties the partial file, for a retrieve that starts over.
  bool Restart();
  // Closes the partial file and leaves it for the next retrieve to continue.
  void Keep();
  // The partial file's size on disk; -1 when it is not there or not a regular file.
  static int64_t PartialSize(const std::string& targetPath);
  static std::string PartialName(const std::string& targetName) { return "." + targetName + ".part"; }
  // Whether the target's name and path, and those of its temporary (or, with `partial`, its
  // partial) sibling, are within what the target folder's file system allows.
  static bool NameFits(const std::string& targetPath, bool partial);
  int64_t Written() const;

  bool IsOpen() const { return fd_ >= 0; }
  // What went wrong last, as the system tells it.
  const std::string& ErrorText() const { return error_; }

 private:
  void Fail(const char* what, int error);
  // NameFits for the target opened now; on failure the error says so.
  bool FitsFileSystem(const std::string& longestTempName);

  int fd_ = -1;
  bool partial_ = false;
  std::string targetPath_;
  std::string folder_;
  std::string targetName_;
  std::string tempName_;
  std::string error_;
};

class CLocalFileSource {
 public:
  CLocalFileSource() = default;
  ~CLocalFileSource();
  CLocalFileSource(const CLocalFileSource&) = delete;
  CLocalFileSource& operator=(const CLocalFileSource&) = delete;

  // Opens a regular file for reading.
  bool Open(const std::string& path);
  // Bytes read into `buffer`; 0 at the end of the file, -1 on an error.
  int64_t Read(char* buffer, size_t capacity);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  int64_t Size() const { return size_; }
  const std::string& ErrorText() const { return error_; }

 private:
  int fd_ = -1;
  int64_t size_ = 0;
  std::string error_;
};

}  // namespace transfer
