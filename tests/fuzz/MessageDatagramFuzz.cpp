// Fuzzes the reader of the datagrams between the suite's programs, and of the transfer
// notice record they carry. A datagram it accepts encodes back to the same bytes; a notice
// it accepts names an absolute path that fits its field and encodes back to a record that
// reads the same.

#include "framework/history/TransferNotice.h"
#include "platform/ipc/MessageEndpoint.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const auto message = platform::DecodeIpcMessage(bytes)) {
    if (message->name.empty() || platform::EncodeIpcMessage(*message) != bytes) std::abort();
  }

  TransferNoticeBytes record{};
  std::copy_n(data, std::min(size, record.size()), record.begin());
  if (const auto notice = DecodeTransferNotice(record)) {
    if (notice->path.empty() || notice->path.front() != '/' || notice->path.size() >= kTransferNoticePathField ||
        notice->path.find('\0') != std::string::npos) {
      std::abort();
    }
    const auto encoded = EncodeTransferNotice(*notice);
    if (!encoded) std::abort();
    const auto again = DecodeTransferNotice(*encoded);
    if (!again || again->path != notice->path || again->kind != notice->kind || again->last != notice->last ||
        again->checkResult != notice->checkResult || again->event != notice->event) {
      std::abort();
    }
  }
  return 0;
}
