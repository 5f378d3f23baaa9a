/*
 * Carries transfer notices between processes: one function encodes and sends, another checks what
 * arrives, and the listener passes accepted notices to the receiver while counting the rest. A
 * record has to pass the size check, then decoding, then a look at the file on disk.
 */
#include "framework/history/TransferNoticeMessage.h"

#include "framework/history/TransferReceiver.h"
#include "framework/messages/WindowMessages.h"
#include "platform/ipc/MessageEndpoint.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

NoticeSent SendTransferNotice(uint32_t targetWindow, const TransferNotice& notice) {
  const std::optional<TransferNoticeBytes> bytes = EncodeTransferNotice(notice);
  // Encoding also fails for a path containing a zero byte, which is reported the same way.
  if (!bytes) return NoticeSent::PathTooLong;
  platform::IpcMessage message;
  message.name = kTransferNotifyMessage;
  message.first = getpid();
  message.payload.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return platform::SendIpcMessage(targetWindow, message) ? NoticeSent::Sent
                                                          : NoticeSent::NotDelivered;
}

std::optional<TransferNotice> AcceptTransferNotice(const platform::IpcMessage& message) {
  // The copy below reads a fixed number of bytes, so a shorter payload must be turned away first.
  if (message.payload.size() != kTransferNoticeSize) return std::nullopt;
  TransferNoticeBytes bytes{};
  std::memcpy(bytes.data(), message.payload.data(), bytes.size());
  std::optional<TransferNotice> notice = DecodeTransferNotice(bytes);
  if (!notice) return std::nullopt;
  struct stat status {};
  // The history opens, renames and deletes what it lists: never a folder, a device or
  // a link planted under the announced name.
  const bool exists = lstat(notice->path.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) return std::nullopt;
  // A failed transfer may have left no file, so only a finished one needs it to exist.
  if (!exists && notice->kind == TransferNotice::Kind::Finished) return std::nullopt;
  // The sender's event belongs to its own process; nothing here waits for an answer.
  notice->event = 0;
  return notice;
}

CTransferNoticeListener::CTransferNoticeListener(CWindowMessages& messages,
                                                 CTransferReceiver& receiver)
    : messages_(messages) {
  messages_.On(kTransferNotifyMessage, [this, &receiver](const platform::IpcMessage& message) {
    if (const std::optional<TransferNotice> notice = AcceptTransferNotice(message)) {
      receiver.Receive(*notice);
    } else {
      ++refused_;
    }
  });
}

// The handler captures this and the receiver, so it must not outlive the listener.
CTransferNoticeListener::~CTransferNoticeListener() { messages_.Remove(kTransferNotifyMessage); }
