#include "ftp/engine/transfer/TransferSizes.h"

namespace transfer {
namespace {

// Eight little-endian bytes behind a tag, so that other attached data is not misread.
constexpr uint8_t kListedSizeTag = 'S';
constexpr size_t kListedSizeLength = 9;
// More digits than this cannot be a file size that fits 63 bits.
constexpr size_t kMaxSizeDigits = 18;

}  // namespace

int64_t ExpectedSizeFromReply(std::string_view line) {
  const size_t word = line.find("bytes");
  // The character before "bytes" (normally a blank) is skipped; the digits end before it.
  if (word == std::string_view::npos || word < 2) return 0;
  size_t end = word - 1;
  size_t begin = end;
  while (begin > 0 && line[begin - 1] >= '0' && line[begin - 1] <= '9') --begin;
  // The walk must stop at a character after the start of the line: the digits of the
  // reply code are no size.
  if (begin == end || begin == 0 || end - begin > kMaxSizeDigits) return 0;
  int64_t size = 0;
  for (size_t i = begin; i < end; ++i) size = size * 10 + (line[i] - '0');
  return size;
}

std::vector<uint8_t> AttachListedSize(int64_t size) {
  std::vector<uint8_t> data{kListedSizeTag};
  const auto value = static_cast<uint64_t>(size);
  for (int shift = 0; shift < 64; shift += 8) data.push_back(static_cast<uint8_t>(value >> shift));
  return data;
}

std::optional<int64_t> ListedSize(std::span<const uint8_t> attached) {
  if (attached.size() != kListedSizeLength || attached[0] != kListedSizeTag) return std::nullopt;
  uint64_t value = 0;
  for (int i = 8; i >= 1; --i) value = (value << 8) | attached[static_cast<size_t>(i)];
  return static_cast<int64_t>(value);
}

}  // namespace transfer
