#pragma once
// The cookies that travel with engine requests and come back with their reports. Each kind
// has a fixed pool; a request that finds its pool busy is not started. A context refers to
// tree items by id, so one whose folder has gone meanwhile finishes without effect.

#include "ftp/app/model/FolderTree.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSiteTransferDialog;

enum class ContextKind : int { Transfer = 1, Listing = 2, Refresh = 3 };

struct RequestContext {
  explicit RequestContext(ContextKind k) : kind(k) {}
  virtual ~RequestContext() = default;
  const ContextKind kind;
  bool busy = false;
};

struct TransferContext : RequestContext {
  TransferContext() : RequestContext(ContextKind::Transfer) {}
  CSiteTransferDialog* progress = nullptr;  // borrowed
  std::vector<std::string> files;
  std::vector<std::string> folders;
  std::int64_t value = 0;  // the caller's own
  bool refreshAfter = false;
};

struct ListingContext : RequestContext {
  ListingContext() : RequestContext(ContextKind::Listing) {}
  NodeId folder = kNoNode;
};

struct RefreshContext : RequestContext {
  RefreshContext() : RequestContext(ContextKind::Refresh) {}
};

class CRequestContexts {
 public:
  static constexpr std::size_t kPoolSize = 4;

  // Each returns none when all contexts of its kind are busy.
  TransferContext* TakeTransfer();
  ListingContext* TakeListing(NodeId folder);
  RefreshContext* TakeRefresh();
  // Gives a context back; anything not from these pools is ignored.
  void Release(const RequestContext* context);
  // The pooled context behind a cookie the engine gave back; none when it is not ours.
  RequestContext* Resolve(const RequestContext* cookie);
  std::size_t Busy(ContextKind kind) const;
  // Gives every context back: the engine dropped the requests they travelled with.
  void ReleaseAll();
  // Points listing contexts at no folder once their folder has been deleted.
  void ForgetMissingFolders(const CFolderTree& tree);

 private:
  std::array<TransferContext, kPoolSize> transfers_;
  std::array<ListingContext, kPoolSize> listings_;
  std::array<RefreshContext, kPoolSize> refreshes_;
};
