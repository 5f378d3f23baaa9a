/*
 * Reads and writes the binary request block through which another program asks for files. A switch
 * word yields two numbers, these yield the block's name, and CMapFileClaim::Open reads the block
 * in stages: first the header, to learn and limit the entry count, then header and entries twice,
 * to see that they hold still. DecodeRequest then works on that private copy and checks each text
 * and count before use. A successful claim sets the in-use flag in the block and clears it when
 * destroyed.
 */
#include "ftp/app/mapfile/MapFileRequest.h"

#include "platform/ipc/SharedBlock.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace mapfile {

namespace {

// Byte offsets and field lengths of the block. The count at 1824 takes four bytes, so the entries
// begin at 1828, which is kHeaderSize. The name and size fields, 260 and 50 bytes, add up to
// kEntrySize.
constexpr size_t kWindow = 0, kKind = 4, kAskNames = 8, kQuiet = 12, kAddress = 16,
                 kAddressField = 1024, kHost = 1040, kFolder = 1300, kDownload = 1560,
                 kTextField = 260, kCount = 1824, kNameField = 260, kSizeField = 50;

// Puts the bytes together lowest first, whatever the byte order of the machine: 16, 7, 0, 0 gives
// 16 + 7 * 256 = 1808. The caller must make sure that four bytes lie at `offset`.
uint32_t GetInt(std::span<const uint8_t> bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{bytes[offset + i]} << (8 * i);
  return value;
}

void PutInt(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The text of a field, or none when it does not end inside the field.
std::optional<std::string> GetText(std::span<const uint8_t> bytes, size_t offset, size_t field) {
  const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  const auto end = std::find(start, start + static_cast<std::ptrdiff_t>(field), uint8_t{0});
  // Without a zero byte inside the field the text would run on into the next one, so it counts as
  // malformed and is not cut.
  if (end == start + static_cast<std::ptrdiff_t>(field)) return std::nullopt;
  return std::string(start, end);
}

// Copies at most field - 1 bytes and writes no terminator: it relies on the buffer being
// zero-filled, as EncodeRequest makes it. A host name of 300 bytes is cut to 259, and byte 260
// stays zero.
void PutText(std::vector<uint8_t>& bytes, size_t offset, size_t field, const std::string& text) {
  std::memcpy(bytes.data() + offset, text.data(), std::min(text.size(), field - 1));
}

std::optional<uint32_t> WholeDecimal(std::string_view text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must use up the whole text: "12x" stops at the x and is refused, as are an empty text,
  // "-1" and 4294967296, which does not fit 32 bits.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A text such as "1,024" or "-5" gives no size. That does not fail the request: DecodeRequest
// keeps the text and leaves the entry's size empty.
std::optional<int64_t> ListedSize(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

std::string TooManyEntries(uint64_t count) {
  return "the request names " + std::to_string(count) + " files; at most " + std::to_string(kMaxEntries) +
         " are taken";
}

constexpr char kChanged[] = "the request block changed while it was read";

}  // namespace

std::optional<SwitchNumbers> ParseMapFileSwitch(std::string_view word) {
  constexpr std::string_view kPrefix = "MapFile:";
  if (word.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::string_view numbers = word.substr(kPrefix.size());
  // The split is at the first colon. In "MapFile:12:34:5" the second part is "34:5", which is not
  // a whole decimal, so the word is refused.
  const size_t colon = numbers.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<uint32_t> first = WholeDecimal(numbers.substr(0, colon));
  const std::optional<uint32_t> second = WholeDecimal(numbers.substr(colon + 1));
  if (!first || !second) return std::nullopt;
  return SwitchNumbers{*first, *second};
}

std::string MapFileBlockName(const SwitchNumbers& numbers) {
  return "mapfile." + std::to_string(numbers.processId) + "." + std::to_string(numbers.blockNumber);
}

std::optional<Request> DecodeRequest(std::span<const uint8_t> block, std::string& error) {
  if (block.size() < kHeaderSize) {
    error = "the request block is too small";
    return std::nullopt;
  }
  Request request;
  request.requesterWindow = GetInt(block, kWindow);
  request.kind = GetInt(block, kKind);
  request.askForFileNames = GetInt(block, kAskNames) != 0;
  request.quiet = GetInt(block, kQuiet) != 0;
  const std::optional<std::string> address = GetText(block, kAddress, kAddressField);
  const std::optional<std::string> host = GetText(block, kHost, kTextField);
  const std::optional<std::string> folder = GetText(block, kFolder, kTextField);
  const std::optional<std::string> download = GetText(block, kDownload, kTextField);
  if (!address || !host || !folder || !download) {
    error = "a text of the request block does not end inside its field";
    return std::nullopt;
  }
  request.address = *address;
  request.hostName = *host;
  request.initialFolder = *folder;
  request.downloadFolder = *download;
  if (!request.downloadFolder.empty() && request.downloadFolder.front() != '/') {
    error = "the download folder of the request is not an absolute path";
    return std::nullopt;
  }
  // A request of another kind ends here: it needs neither host nor download folder, and its count
  // and entries are not looked at.
  if (!request.IsFileList()) return request;

  if (request.hostName.empty() || request.downloadFolder.empty()) {
    error = "the request names no host or no download folder";
    return std::nullopt;
  }
  const uint64_t count = GetInt(block, kCount);
  if (count > kMaxEntries) {
    error = TooManyEntries(count);
    return std::nullopt;
  }
  // Dividing the space that is there avoids multiplying an unchecked count. A block of 2500 bytes
  // leaves 672 after the header, room for two whole entries, so a count of 3 is refused.
  if (count > (block.size() - kHeaderSize) / kEntrySize) {
    error = "the request counts more files than its block holds";
    return std::nullopt;
  }
  for (uint64_t i = 0; i < count; ++i) {
    const size_t offset = kHeaderSize + static_cast<size_t>(i) * kEntrySize;
    const std::optional<std::string> name = GetText(block, offset, kNameField);
    const std::optional<std::string> sizeText = GetText(block, offset + kNameField, kSizeField);
    if (!name || !sizeText || name->empty()) {
      error = "file " + std::to_string(i + 1) + " of the request has no name that ends inside its field";
      return std::nullopt;
    }
    request.entries.push_back(FileEntry{*name, *sizeText, ListedSize(*sizeText)});
  }
  return request;
}

std::vector<uint8_t> EncodeRequest(const Request& request) {
  std::vector<uint8_t> bytes(kHeaderSize + request.entries.size() * kEntrySize, 0);
  PutInt(bytes, kWindow, request.requesterWindow);
  PutInt(bytes, kKind, request.kind);
  PutInt(bytes, kAskNames, request.askForFileNames ? 1 : 0);
  PutInt(bytes, kQuiet, request.quiet ? 1 : 0);
  PutText(bytes, kAddress, kAddressField, request.address);
  PutText(bytes, kHost, kTextField, request.hostName);
  PutText(bytes, kFolder, kTextField, request.initialFolder);
  PutText(bytes, kDownload, kTextField, request.downloadFolder);
  PutInt(bytes, kCount, static_cast<uint32_t>(request.entries.size()));
  for (size_t i = 0; i < request.entries.size(); ++i) {
    const size_t offset = kHeaderSize + i * kEntrySize;
    PutText(bytes, offset, kNameField, request.entries[i].name);
    PutText(bytes, offset + kNameField, kSizeField, request.entries[i].sizeText);
  }
  return bytes;
}

std::unique_ptr<CMapFileClaim> CMapFileClaim::Open(const SwitchNumbers& numbers, std::string& error) {
  std::unique_ptr<platform::SharedBlockFile> block = platform::SharedBlockFile::Open(MapFileBlockName(numbers));
  if (!block) {
    error = "there is no request block of this user under that name";
    return nullptr;
  }
  std::vector<uint8_t> header;
  // Only the fixed header is read at first, because the length of the rest depends on the count in
  // it. A count above the limit is refused before memory is taken for entries.
  if (!block->Read(0, kHeaderSize, header)) {
    error = "the request block is too small";
    return nullptr;
  }
  const bool fileList = GetInt(header, kKind) == 0;
  const uint64_t count = fileList ? GetInt(header, kCount) : 0;
  if (count > kMaxEntries) {
    error = TooManyEntries(count);
    return nullptr;
  }
  // Two entries need 1828 + 2 * 310 = 2448 bytes. The block may be larger; what lies beyond is not
  // read.
  const size_t whole = kHeaderSize + static_cast<size_t>(count) * kEntrySize;
  if (block->Size() < static_cast<int64_t>(whole)) {
    error = "the request counts more files than its block holds";
    return nullptr;
  }
  // The requester could still be writing into the block, or cut it short: the request is
  // taken only when two reads one after the other agree.
  std::vector<uint8_t> copy, again;
  if (!block->Read(0, whole, copy) || !block->Read(0, whole, again) || copy != again) {
    error = kChanged;
    return nullptr;
  }
  // The count is checked again, now in the copy, since it may have changed after the header was
  // read. Later writes by the requester no longer reach the decoded request.
  std::optional<Request> request = DecodeRequest(copy, error);
  if (!request) return nullptr;
  return std::unique_ptr<CMapFileClaim>(new CMapFileClaim(std::move(block), std::move(*request)));
}

// The flag is set only after the request has been read and accepted, so a refused block is never
// marked. The four bytes are the little-endian number 1.
CMapFileClaim::CMapFileClaim(std::unique_ptr<platform::SharedBlockFile> block, Request request)
    : block_(std::move(block)), request_(std::move(request)) {
  const uint8_t inUse[4] = {1, 0, 0, 0};
  block_->Write(kInUseOffset, inUse, sizeof inUse);
}

// The flag is cleared while block_ is still open; the member itself is destroyed after this body.
CMapFileClaim::~CMapFileClaim() {
  const uint8_t free[4] = {0, 0, 0, 0};
  block_->Write(kInUseOffset, free, sizeof free);
}

}  // namespace mapfile
