#pragma once
// The record a transfer window sends to the main frame when a file transfer ends. Its
// 288-byte layout is shared between processes of the suite, so it is kept exactly:
//   0 kind (0 finished, 1 failed) · 4 path, 260 bytes, zero-terminated · 264 last flag ·
//   268 no-launch flag · 272 check result · 276 download flag · 280 reserved · 284 event
// with every integer 32-bit little-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// What the virus check said of a downloaded file; anything but Clean is a flagged file.
enum class CheckResult : int32_t { Clean = 0, Found = 1, NotExamined = 2 };

struct TransferNotice {
  enum class Kind : int32_t { Finished = 0, Failed = 1 };
  Kind kind = Kind::Finished;
  std::string path;
  bool last = false;
  bool noLaunch = false;
  CheckResult checkResult = CheckResult::Clean;
  bool download = true;
  int32_t event = 0;
};

inline constexpr size_t kTransferNoticeSize = 288;
inline constexpr size_t kTransferNoticePathField = 260;
using TransferNoticeBytes = std::array<uint8_t, kTransferNoticeSize>;

// None when the path does not fit its field: a path is never cut into another file's name.
std::optional<TransferNoticeBytes> EncodeTransferNotice(const TransferNotice& notice);

// None when the record is not one to act on: an unknown kind, a path field without its
// terminating zero, or a path that is not absolute.
std::optional<TransferNotice> DecodeTransferNotice(const TransferNoticeBytes& bytes);
