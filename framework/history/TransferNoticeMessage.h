#pragma once
// The transfer notice between programs: the 288-byte record travels inline in the message
// "VELMORA_TRANSFER_NOTIFY" to the endpoint of the window that asked for the transfer. The
// sender never waits for the receiver: a receiver that is gone or cannot take the message
// now loses the notice, as a receiver that does not answer in time would.

#include "framework/history/TransferNotice.h"

#include <cstdint>

class CTransferReceiver;
class CWindowMessages;

namespace platform {
struct IpcMessage;
}

inline constexpr const char* kTransferNotifyMessage = "VELMORA_TRANSFER_NOTIFY";

enum class NoticeSent {
  Sent,
  PathTooLong,  // the path does not fit its field and is never cut: nothing was sent
  NotDelivered,
};

NoticeSent SendTransferNotice(uint32_t targetWindow, const TransferNotice& notice);

// The notice as it arrives, or none when it is not one to act on: a record of the wrong
// size, an unknown kind, a path field without its end, a path that is not absolute, a
// finished file that is not an existing regular file, or a failed one whose path names
// something other than a regular file.
std::optional<TransferNotice> AcceptTransferNotice(const platform::IpcMessage& message);

// Hands the notices a window's endpoint receives to the window's receiver.
class CTransferNoticeListener {
 public:
  CTransferNoticeListener(CWindowMessages& messages, CTransferReceiver& receiver);
  ~CTransferNoticeListener();
  CTransferNoticeListener(const CTransferNoticeListener&) = delete;
  CTransferNoticeListener& operator=(const CTransferNoticeListener&) = delete;

  int Refused() const { return refused_; }

 private:
  CWindowMessages& messages_;
  int refused_ = 0;
};
