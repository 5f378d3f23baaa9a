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

  struct Retrieve {
    SiteSettings site;
    bool quiet = false;
    uint32_t requester = 0;  // the window told about each finished file; 0 none
    CNameList remoteNames;
    CNameList localNames;
    int type = transfer::kSiteDefaultType;
  };

  // Makes a window for the request's site, keeps it and starts its retrieve.
  CTransferWindow& Start(const Retrieve& retrieve);

  // Called each time the list becomes empty, once it has been set; the program sets it
  // when it was started only for these windows.
  void SetLastClosed(std::function<void()> lastClosed) { lastClosed_ = std::move(lastClosed); }

  // Called when one of the windows shows that not every file arrived.
  void SetFailureShown(std::function<void(CTransferWindow&, const std::string&)> shown) {
    failureShown_ = std::move(shown);
  }
  // A window closed after a failure: the program that ran only for them ends with an error.
  bool AnyFailed() const { return anyFailed_; }

  size_t Count() const { return windows_.size(); }
  const std::vector<std::unique_ptr<CTransferWindow>>& Windows() const { return windows_; }

 private:
  void Closed(CTransferWindow& window);

  TransferWindowServices services_;
  ImageFeedMaker imageFeeds_;
  std::function<void()> lastClosed_;
  std::function<void(CTransferWindow&, const std::string&)> failureShown_;
  bool anyFailed_ = false;
  std::vector<std::unique_ptr<CTransferWindow>> windows_;
};
