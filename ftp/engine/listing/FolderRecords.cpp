/*
 * Packs file entries into one byte block and unpacks them on demand. AppendCompact writes name,
 * size text, size and info in that order, and the Take functions must read them back in the same
 * order, each moving the shared offset past what it read. Records() turns the whole block into
 * records once.
 */
#include "ftp/engine/listing/FolderRecords.h"

namespace {

// A text in the block: its length in 7-bit groups, lowest first, then its bytes.
void PutText(std::string& out, std::string_view text) {
  // A length of 300 becomes the bytes 0xAC 0x02, the high bit meaning that more follows; an empty
  // text still writes one zero byte.
  std::size_t length = text.size();
  do {
    const auto group = static_cast<unsigned char>(length & 0x7F);
    length >>= 7;
    out += static_cast<char>(length != 0 ? group | 0x80 : group);
  } while (length != 0);
  out.append(text);
}

// Always eight bytes, lowest first, so no length is needed and negative sizes survive.
void PutSize(std::string& out, std::int64_t size) {
  const auto bits = static_cast<std::uint64_t>(size);
  for (int i = 0; i < 8; ++i) out += static_cast<char>(bits >> (8 * i));
}

}  // namespace

void CFolderFiles::clear() {
  records_.clear();
  packed_.clear();
  packed_.shrink_to_fit();
  packedCount_ = 0;
}

void CFolderFiles::AppendCompact(std::string_view name, std::string_view sizeText, std::int64_t size,
                                 std::string_view info) {
  // Packing beside existing records would split the files between two stores.
  if (!records_.empty()) {
    records_.push_back(FileNode{std::string(name), std::string(sizeText), size, std::string(info), {}});
    return;
  }
  PutText(packed_, name);
  PutText(packed_, sizeText);
  PutSize(packed_, size);
  PutText(packed_, info);
  ++packedCount_;
}

// The view points into packed_ and holds only until the block changes.
std::string_view CFolderFiles::TakeText(std::size_t& at) const {
  std::size_t length = 0;
  for (int shift = 0;; shift += 7) {
    const auto group = static_cast<unsigned char>(packed_[at++]);
    length |= static_cast<std::size_t>(group & 0x7F) << shift;
    if ((group & 0x80) == 0) break;
  }
  const std::string_view text = std::string_view(packed_).substr(at, length);
  at += length;
  return text;
}

std::int64_t CFolderFiles::TakeSize(std::size_t& at) const {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= std::uint64_t{static_cast<unsigned char>(packed_[at++])} << (8 * i);
  return static_cast<std::int64_t>(bits);
}

// Const readers get here too, so even a read can convert the files.
std::vector<FileNode>& CFolderFiles::Records() const {
  if (packedCount_ != 0) {
    records_.reserve(packedCount_);
    ForEach([this](std::string_view name, std::string_view sizeText, std::int64_t size, std::string_view info) {
      records_.push_back(FileNode{std::string(name), std::string(sizeText), size, std::string(info), {}});
    });
    // The texts have been copied by now; a zero count makes size() and ForEach use the records.
    packed_.clear();
    packed_.shrink_to_fit();
    packedCount_ = 0;
  }
  return records_;
}
