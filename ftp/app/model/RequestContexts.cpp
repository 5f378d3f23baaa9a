/*
 * Hands out request contexts from three fixed pools and takes them back. The Take methods mark a
 * free context busy, its address serves as the cookie, and Resolve finds the context again when
 * the cookie returns, before Release frees it. The contexts sit in arrays, so their addresses hold
 * for as long as the pool object lives.
 */
#include "ftp/app/model/RequestContexts.h"

namespace {

template <typename Pool>
auto* TakeFrom(Pool& pool) {
  for (auto& context : pool) {
    if (!context.busy) {
      context.busy = true;
      return &context;
    }
  }
  return static_cast<typename Pool::value_type*>(nullptr);
}

// Only compares addresses and never reads through the cookie, so a pointer from elsewhere simply
// finds no match.
template <typename Pool>
RequestContext* FindIn(Pool& pool, const RequestContext* cookie) {
  for (auto& context : pool) {
    if (&context == cookie) return &context;
  }
  return nullptr;
}

}  // namespace

TransferContext* CRequestContexts::TakeTransfer() {
  TransferContext* context = TakeFrom(transfers_);
  // Release leaves value and refreshAfter alone, so a reused context must be reset here.
  if (context) {
    context->progress = nullptr;
    context->files.clear();
    context->folders.clear();
    context->value = 0;
    context->refreshAfter = false;
  }
  return context;
}

ListingContext* CRequestContexts::TakeListing(NodeId folder) {
  ListingContext* context = TakeFrom(listings_);
  if (context) context->folder = folder;
  return context;
}

RefreshContext* CRequestContexts::TakeRefresh() { return TakeFrom(refreshes_); }

RequestContext* CRequestContexts::Resolve(const RequestContext* cookie) {
  if (!cookie) return nullptr;
  if (RequestContext* found = FindIn(transfers_, cookie)) return found;
  if (RequestContext* found = FindIn(listings_, cookie)) return found;
  return FindIn(refreshes_, cookie);
}

void CRequestContexts::Release(const RequestContext* cookie) {
  RequestContext* context = Resolve(cookie);
  if (!context) return;
  context->busy = false;
  // Each constructor fixes kind for good, which is what makes the casts below valid.
  if (context->kind == ContextKind::Transfer) {
    auto* transfer = static_cast<TransferContext*>(context);
    transfer->files.clear();
    transfer->folders.clear();
    transfer->progress = nullptr;
  } else if (context->kind == ContextKind::Listing) {
    static_cast<ListingContext*>(context)->folder = kNoNode;
  }
}

void CRequestContexts::ReleaseAll() {
  for (TransferContext& context : transfers_) Release(&context);
  for (ListingContext& context : listings_) Release(&context);
  for (RefreshContext& context : refreshes_) Release(&context);
}

std::size_t CRequestContexts::Busy(ContextKind kind) const {
  std::size_t busy = 0;
  auto count = [&busy](const auto& pool) {
    // busy adds as 0 or 1, so two taken contexts out of four give 2.
    for (const auto& context : pool) busy += context.busy;
  };
  if (kind == ContextKind::Transfer) count(transfers_);
  if (kind == ContextKind::Listing) count(listings_);
  if (kind == ContextKind::Refresh) count(refreshes_);
  return busy;
}

void CRequestContexts::ForgetMissingFolders(const CFolderTree& tree) {
  for (ListingContext& context : listings_) {
    // The context stays busy; only Release returns it to the pool.
    if (context.folder != kNoNode && !tree.Contains(context.folder)) context.folder = kNoNode;
  }
}
