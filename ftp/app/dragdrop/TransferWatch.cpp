#include "ftp/app/dragdrop/TransferWatch.h"

namespace {

// Tags stand well apart from any value another caller puts in a context.
constexpr std::int64_t kTagMark = std::int64_t{1} << 62;

}  // namespace

CDropTransferWatch::CDropTransferWatch(CFtpDoc& doc, CSiteTransferObserver& reports)
    : doc_(doc), reports_(reports) {}

std::int64_t CDropTransferWatch::NewTag() { return kTagMark | ++nextTag_; }

void CDropTransferWatch::WhenEnded(std::int64_t tag, std::function<void(bool cancelled)> ended) {
  waiters_[tag].ended = std::move(ended);
}

std::int64_t CDropTransferWatch::TagOf(int32_t cookie) {
  RequestContext* context = doc_.ContextFor(cookie);
  if (!context || context->kind != ContextKind::Transfer) return 0;
  const std::int64_t value = static_cast<TransferContext*>(context)->value;
  return (value & kTagMark) != 0 ? value : 0;
}

void CDropTransferWatch::TransferEvent(const TransferEventInfo& event) {
  const std::int64_t tag = TagOf(event.cookie);
  // Every start decides afresh, so that a command dropped by a reset leaves nothing held.
  if (event.start) doc_.SetTransferNoticesHeld(tag != 0);
  reports_.TransferEvent(event);
  if (event.start || tag == 0) return;
  doc_.SetTransferNoticesHeld(false);
  const auto waiter = waiters_.find(tag);
  if (waiter == waiters_.end()) return;
  Waiter ended = std::move(waiter->second);
  waiters_.erase(waiter);
  if (ended.ended) ended.ended(ended.cancelled);
}

int CDropTransferWatch::TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie,
                                         std::string_view localName, std::string_view remoteName) {
  const int answer = reports_.TransferProgress(expectedSize, bytesSoFar, cookie, localName, remoteName);
  const auto waiter = waiters_.find(TagOf(cookie));
  if (waiter == waiters_.end()) return answer;
  // Half a drag's files are no use to its target: once cancelled, every file stops.
  if (answer != 0) waiter->second.cancelled = true;
  return waiter->second.cancelled ? 1 : answer;
}

void CDropTransferWatch::FileDone(std::string_view localName, bool retrieved, bool last, bool noPrompts,
                                  bool imageShown) {
  reports_.FileDone(localName, retrieved, last, noPrompts, imageShown);
}
