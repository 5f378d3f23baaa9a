#pragma once
// The transfer windows of a site. A window that closes leaves the list; a program started
// only to fetch files for someone ends when the last of them has closed.

#include "ftp/app/transferwindow/TransferWindow.h"

#include <functional>
#include <memory>
#include <vector>

class CTransferWindowList {
 public:
  using ImageFeedMaker = std::function<std::unique_ptr<CImageFeedHook>()>;

  explicit CTransferWindowList(TransferWindowServices services, ImageFeedMaker imageFeeds = {});
  ~CTransferWindowList();
  CTransferWindowList(const CTransferWindowList&) = delete;
  CTransferWindowList& operator=(const CTransferWindowList&) = delete;

  // Makes a window for `site`, keeps it and starts its retrieve.
  CTransferWindow& Start(const SiteSettings& site, bool quiet, uint32_t requester,
                         const CNameList& remoteNames, const CNameList& localNames);

  // Called each time the list becomes empty, once it has been set; the program sets it
  // when it was started only for these windows.
  void SetLastClosed(std::function<void()> lastClosed) { lastClosed_ = std::move(lastClosed); }

  size_t Count() const { return windows_.size(); }
  const std::vector<std::unique_ptr<CTransferWindow>>& Windows() const { return windows_; }

 private:
  void Closed(CTransferWindow& window);

  TransferWindowServices services_;
  ImageFeedMaker imageFeeds_;
  std::function<void()> lastClosed_;
  std::vector<std::unique_ptr<CTransferWindow>> windows_;
};
