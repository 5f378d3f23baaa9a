#pragma once
// Stands between the site document and its transfer reports for the transfers that drags,
// drops, Copy and Paste start. Their request contexts carry a tag; while a tagged command
// runs the document holds its finished-file notices, and whoever waits for a tagged
// command hears when it has ended. A Cancel during a fetch stops the files after it too.

#include "ftp/app/document/FtpDoc.h"

#include <cstdint>
#include <functional>
#include <map>

class CDropTransferWatch final : public CSiteTransferObserver {
 public:
  CDropTransferWatch(CFtpDoc& doc, CSiteTransferObserver& reports);

  // A tag for the contexts of a new request.
  std::int64_t NewTag();
  // `ended` runs once, from the engine's report, when the command tagged `tag` ends; with
  // `cancelled` set when the user cancelled one of its files.
  void WhenEnded(std::int64_t tag, std::function<void(bool cancelled)> ended);
  // The caller stopped waiting.
  void Forget(std::int64_t tag) { waiters_.erase(tag); }

  void TransferEvent(const TransferEventInfo& event) override;
  int TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie, std::string_view localName,
                       std::string_view remoteName) override;
  void FileDone(std::string_view localName, bool retrieved, bool last, bool noPrompts, bool imageShown) override;

 private:
  struct Waiter {
    std::function<void(bool cancelled)> ended;
    bool cancelled = false;
  };
  // The tag of the command behind `cookie`, or 0 when it is none of ours.
  std::int64_t TagOf(int32_t cookie);

  CFtpDoc& doc_;
  CSiteTransferObserver& reports_;
  std::map<std::int64_t, Waiter> waiters_;
  std::int64_t nextTag_ = 0;
};
