// Fuzzes the reader of another program's request block. Whatever it accepts holds only
// texts that ended inside their fields, no more entries than the block and the cap allow,
// and encodes to a block that reads back to the same request.

#include "ftp/app/mapfile/MapFileRequest.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto request = mapfile::DecodeRequest(std::span<const uint8_t>(data, size), error);
  if (!request) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (request->entries.size() > mapfile::kMaxEntries ||
      mapfile::kHeaderSize + request->entries.size() * mapfile::kEntrySize > size) {
    std::abort();
  }
  if (!request->downloadFolder.empty() && request->downloadFolder.front() != '/') std::abort();
  for (const mapfile::FileEntry& entry : request->entries) {
    if (entry.name.empty() || entry.name.find('\0') != std::string::npos) std::abort();
  }
  const auto again = mapfile::DecodeRequest(mapfile::EncodeRequest(*request), error);
  if (!again || again->entries.size() != request->entries.size() || again->hostName != request->hostName ||
      again->downloadFolder != request->downloadFolder || again->address != request->address) {
    std::abort();
  }
  for (size_t i = 0; i < request->entries.size(); ++i) {
    if (again->entries[i].name != request->entries[i].name || again->entries[i].size != request->entries[i].size) {
      std::abort();
    }
  }
  return 0;
}
