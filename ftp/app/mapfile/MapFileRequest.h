#pragma once
// A request of another program of the suite to fetch files: it prepares a named shared
// block and starts the program with "-MapFile:<pid>:<number>". The block's layout is the
// one both sides agree on (integers 32-bit little-endian, texts zero-terminated in fixed
// fields):
//   0 window id of the requester, for the finished-file notices · 4 kind (0 a list of
//   files, else an address) · 8 ask-for-file-names flag · 12 quiet flag · 16 address
//   (1024) · 1040 host name (260) · 1300 folder on the host (260) · 1560 local download
//   folder (260) · 1820 in-use flag · 1824 number of entries · 1828 entries of 310 bytes:
//   name (260), size text (50).
// The block comes from outside and is read as such: every text must end inside its
// field, the entries must lie inside the block and number at most kMaxEntries, and local
// names are made safe.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SharedBlockFile;
}

namespace mapfile {

inline constexpr size_t kHeaderSize = 1828;
inline constexpr size_t kEntrySize = 310;
inline constexpr size_t kInUseOffset = 1820;
// The most files one request may name (a block of about 3 MB): a count beyond it is refused
// before anything is read or allocated for the entries.
inline constexpr uint32_t kMaxEntries = 10000;

// The two numbers of the switch: the requester's process id and its number for the block.
struct SwitchNumbers {
  uint32_t processId = 0;
  uint32_t blockNumber = 0;
  bool operator==(const SwitchNumbers&) const = default;
};

// The text after "MapFile:" of a switch word such as "MapFile:12:34". Nothing unless both
// numbers are whole decimals that fit 32 bits.
std::optional<SwitchNumbers> ParseMapFileSwitch(std::string_view word);

// The name of the block the numbers stand for: "mapfile.<pid>.<number>" (the platform puts
// the user's own prefix before it).
std::string MapFileBlockName(const SwitchNumbers& numbers);

struct FileEntry {
  std::string name;      // the remote name, as the requester wrote it
  std::string sizeText;  // as listed; may be empty
  std::optional<int64_t> size;
};

struct Request {
  uint32_t requesterWindow = 0;
  uint32_t kind = 0;  // 0 a list of files
  bool askForFileNames = false;
  bool quiet = false;
  std::string address;
  std::string hostName;
  std::string initialFolder;
  std::string downloadFolder;
  std::vector<FileEntry> entries;

  bool IsFileList() const { return kind == 0; }
};

// The request in `block`, or none with the reason in `error`.
std::optional<Request> DecodeRequest(std::span<const uint8_t> block, std::string& error);
// The block a requester writes; texts longer than their field are cut (requesters only).
std::vector<uint8_t> EncodeRequest(const Request& request);

// A request held by this program: marked in use while it holds it, and free again when it
// lets go. The block is read through its descriptor, not mapped, since the requester
// decides its size and could shrink it under a mapping.
class CMapFileClaim {
 public:
  // Reads the request in the block of `numbers`; none with the reason in `error`, also
  // when the block changed while it was read.
  static std::unique_ptr<CMapFileClaim> Open(const SwitchNumbers& numbers, std::string& error);
  ~CMapFileClaim();
  CMapFileClaim(const CMapFileClaim&) = delete;
  CMapFileClaim& operator=(const CMapFileClaim&) = delete;

  const Request& Get() const { return request_; }

 private:
  CMapFileClaim(std::unique_ptr<platform::SharedBlockFile> block, Request request);

  std::unique_ptr<platform::SharedBlockFile> block_;
  Request request_;
};

}  // namespace mapfile
