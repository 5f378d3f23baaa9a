#pragma once
// Creating files inside a folder the user chose, so that nothing already there (a link
// planted under the expected name, a pipe, a device) can redirect the write.

#include <string>
#include <string_view>

enum class CreateMode {
  kNew,      // fails with EEXIST when the name is taken
  kReplace,  // an existing regular file is truncated
  kAppend,   // an existing regular file is kept and written at its end (resuming)
};

struct FileOpenResult {
  int fd = -1;    // open for writing, close-on-exec; -1 on failure
  int error = 0;  // errno of the failure
  bool ok() const { return fd >= 0; }
};

// Opens `name` (a single path component, see SafeLocalName) inside `folder` for writing.
// A symbolic link at the name is refused (ELOOP) and anything but a regular file too
// (EINVAL); `name` with a `/`, "." or ".." is refused (EINVAL). The folder itself may be
// reached through links: the user chose it.
FileOpenResult CreateFileInFolder(const std::string& folder, std::string_view name,
                                  CreateMode mode, int permissions = 0644);

// Writes a file so that readers see either the old contents or all of the new: the data go
// to a fresh temporary file in the same folder, which is flushed to disk and renamed over
// the name on Commit. Without Commit the temporary file is removed and the old file stays.
class CAtomicFileWriter {
 public:
  CAtomicFileWriter(const std::string& folder, std::string_view name, int permissions = 0644);
  ~CAtomicFileWriter();
  CAtomicFileWriter(const CAtomicFileWriter&) = delete;
  CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

  bool ok() const { return fd_ >= 0 && error_ == 0; }
  int error() const { return error_; }
  bool Write(std::string_view bytes);
  bool Commit();

 private:
  void Discard();

  int folderFd_ = -1;
  int fd_ = -1;
  int error_ = 0;
  std::string name_;
  std::string tempName_;
};

// The whole file at `path` replaced atomically by `bytes`; false (errno in *error) when
// anything failed, the old file then being unchanged.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, int* error = nullptr,
                         int permissions = 0644);
