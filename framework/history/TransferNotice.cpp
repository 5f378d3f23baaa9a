/*
 * Converts a transfer notice to its fixed byte record and back. Integers are written byte by byte,
 * so the result does not depend on the machine's byte order. The decoder is stricter than the
 * encoder: it also refuses an empty or relative path, which the encoder lets through.
 */
#include "framework/history/TransferNotice.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kKind = 0, kPath = 4, kLast = 264, kNoLaunch = 268, kCheck = 272,
                 kDownload = 276, kEvent = 284;

void PutInt(TransferNoticeBytes& bytes, size_t offset, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  // The lowest byte goes first: 258 becomes 2, 1, 0, 0.
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetInt(const TransferNoticeBytes& bytes, size_t offset) {
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= uint32_t{bytes[offset + i]} << (8 * i);
  return static_cast<int32_t>(bits);
}

}  // namespace

std::optional<TransferNoticeBytes> EncodeTransferNotice(const TransferNotice& notice) {
  // At most 259 bytes fit, leaving one for the terminating zero. A zero inside the path is refused
  // because the decoder would stop there and read a shorter path.
  if (notice.path.size() >= kTransferNoticePathField ||
      notice.path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  // The zero fill supplies the path's terminator and clears the reserved bytes, which nothing
  // below writes.
  TransferNoticeBytes bytes{};
  PutInt(bytes, kKind, static_cast<int32_t>(notice.kind));
  std::memcpy(bytes.data() + kPath, notice.path.data(), notice.path.size());
  PutInt(bytes, kLast, notice.last ? 1 : 0);
  PutInt(bytes, kNoLaunch, notice.noLaunch ? 1 : 0);
  PutInt(bytes, kCheck, static_cast<int32_t>(notice.checkResult));
  PutInt(bytes, kDownload, notice.download ? 1 : 0);
  PutInt(bytes, kEvent, notice.event);
  return bytes;
}

std::optional<TransferNotice> DecodeTransferNotice(const TransferNoticeBytes& bytes) {
  const int32_t kind = GetInt(bytes, kKind);
  if (kind != 0 && kind != 1) return std::nullopt;
  const auto* pathStart = bytes.data() + kPath;
  const auto* pathEnd = std::find(pathStart, pathStart + kTransferNoticePathField, uint8_t{0});
  if (pathEnd == pathStart + kTransferNoticePathField) return std::nullopt;
  TransferNotice notice;
  notice.kind = static_cast<TransferNotice::Kind>(kind);
  notice.path.assign(pathStart, pathEnd);
  // The test for empty must come first, as front() on an empty string is undefined.
  if (notice.path.empty() || notice.path.front() != '/') return std::nullopt;
  notice.last = GetInt(bytes, kLast) != 0;
  notice.noLaunch = GetInt(bytes, kNoLaunch) != 0;
  // Any value but a clean one counts as flagged, whatever the sender meant by it.
  const int32_t check = GetInt(bytes, kCheck);
  notice.checkResult = check == 0   ? CheckResult::Clean
                       : check == 2 ? CheckResult::NotExamined
                                    : CheckResult::Found;
  notice.download = GetInt(bytes, kDownload) != 0;
  notice.event = GetInt(bytes, kEvent);
  return notice;
}
