/*
 * Owns the transfer windows from Start until each reports that it has closed. Start wires a
 * window's callbacks to the list and sets its retrieve going; Closed takes it out, remembers a
 * failure and reports an empty list.
 */
#include "ftp/app/transferwindow/TransferWindowList.h"

#include "ftp/engine/transfer/ImageFeedHook.h"

#include <algorithm>

CTransferWindowList::CTransferWindowList(TransferWindowServices services, ImageFeedMaker imageFeeds)
    : services_(services), imageFeeds_(std::move(imageFeeds)) {}

CTransferWindowList::~CTransferWindowList() = default;

CTransferWindow& CTransferWindowList::Start(const Retrieve& retrieve) {
  auto window = std::make_unique<CTransferWindow>(retrieve.site, retrieve.quiet, services_);
  window->SetRequester(retrieve.requester);
  if (imageFeeds_) window->SetImageFeed(imageFeeds_());
  window->SetClosedCallback([this](CTransferWindow& closed) { Closed(closed); });
  window->SetFailureShown([this](CTransferWindow& failed, const std::string& text) {
    if (failureShown_) failureShown_(failed, text);
  });
  CTransferWindow& started = *window;
  // Stored before the retrieve starts, so that Closed can find the window whenever it reports.
  windows_.push_back(std::move(window));
  started.StartRetrieve(retrieve.remoteNames, retrieve.localNames, retrieve.type);
  return started;
}

void CTransferWindowList::Closed(CTransferWindow& window) {
  const auto found = std::find_if(windows_.begin(), windows_.end(),
                                  [&](const auto& kept) { return kept.get() == &window; });
  if (found == windows_.end()) return;
  // Kept in the list's own flag because the window is about to go.
  if (window.Failed()) anyFailed_ = true;
  // The window is inside its own handler: it goes when that is over.
  found->release()->deleteLater();
  windows_.erase(found);
  // Runs after the erase, so the handler sees a Count() of 0.
  if (windows_.empty() && lastClosed_) lastClosed_();
}
