/*
 * Starts one retrieve command for a list of names and reports which of the files reached the
 * private folder. Start pairs remote names with local paths, tags a transfer context and registers
 * with the watch before it hands the request to the engine. The end comes from the watch, or from
 * a timer that finds the context given back; Ended lets only the first count. The result is queued
 * to the event loop, and a fetch destroyed before then reports nothing.
 */
#include "ftp/app/dragdrop/RemoteFileFetch.h"

#include "ftp/app/itemcommands/ItemTexts.h"
#include "ftp/app/transferui/SiteTransferDialog.h"
#include "ftp/engine/transfer/TransferRequests.h"

#include <QCoreApplication>

#include <sys/stat.h>

namespace {

constexpr std::chrono::milliseconds kResetCheckInterval{250};

bool IsFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

CRemoteFileFetch::CRemoteFileFetch(const Services& services, Done done)
    : services_(services), done_(std::move(done)) {}

CRemoteFileFetch::~CRemoteFileFetch() {
  *alive_ = false;
  if (tag_ != 0) services_.watch.Forget(tag_);
}

std::unique_ptr<CRemoteFileFetch> CRemoteFileFetch::Start(const Services& services,
                                                          const std::vector<std::string>& names, Done done) {
  if (names.empty()) return nullptr;
  std::unique_ptr<CRemoteFileFetch> fetch(new CRemoteFileFetch(services, std::move(done)));
  fetch->folder_ = std::make_unique<CTempFolder>();
  if (fetch->folder_->Path().empty()) return nullptr;
  CNameList remote;
  CNameList local;
  for (const std::string& name : names) {
    const std::optional<std::string> path = transfer::DownloadPathFor(name, fetch->folder_->Path());
    if (!path) continue;
    remote.Append(name);
    local.Append(*path);
    fetch->localPaths_.push_back(*path);
  }
  if (fetch->localPaths_.empty()) return nullptr;
  remote.SetCursor(-1);
  local.SetCursor(-1);

  CFtpDoc& doc = services.doc;
  TransferContext* context = doc.Model().Contexts().TakeTransfer();
  if (!context) return nullptr;
  fetch->tag_ = services.watch.NewTag();
  context->progress = services.dialog;
  context->files = names;
  context->value = fetch->tag_;
  fetch->context_ = context;

  transfer::RetrieveRequest request;
  request.remoteNames = std::move(remote);
  request.localNames = std::move(local);
  request.cookie = doc.CookieFor(context);
  request.type = transfer::kSiteDefaultType;
  request.prompter = services.prompter;
  if (services.dialog) services.dialog->SetNormalTitle(QString::fromStdString(ItemText(kReceivingTitle)));
  CRemoteFileFetch* raw = fetch.get();
  // Registered before the request goes out, so that an end reported during Retrieve is heard too.
  // The raw pointer holds because the destructor forgets the tag.
  services.watch.WhenEnded(fetch->tag_, [raw](bool cancelled) { raw->Ended(cancelled); });
  const int32_t before = doc.Engine().NextGroupId();
  transfer::Retrieve(doc.Engine(), std::move(request));
  // An unchanged group id, such as 7 before and 7 after, means that the engine took no command, so
  // the context is given back here.
  if (doc.Engine().NextGroupId() == before) {
    doc.Model().Contexts().Release(context);
    return nullptr;
  }
  fetch->resetCheck_.setInterval(kResetCheckInterval);
  QObject::connect(&fetch->resetCheck_, &QTimer::timeout, [raw] {
    // A context that is busy under another tag belongs to a later request, so this one is over as
    // well.
    if (!raw->context_->busy || raw->context_->value != raw->tag_) raw->Ended(true);
  });
  fetch->resetCheck_.start();
  return fetch;
}

void CRemoteFileFetch::Ended(bool cancelled) {
  if (ended_) return;
  ended_ = true;
  resetCheck_.stop();
  services_.watch.Forget(tag_);
  std::optional<std::vector<std::string>> paths;
  // Of three files asked for with two on disk, two paths are reported; with none on disk there is
  // no result, as after a cancel.
  if (!cancelled) {
    std::vector<std::string> arrived;
    for (const std::string& path : localPaths_) {
      if (IsFile(path)) arrived.push_back(path);
    }
    if (!arrived.empty()) paths = std::move(arrived);
  }
  // Told from the loop, not from inside the engine's report: the waiter may end this fetch.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [alive = std::weak_ptr<bool>(alive_), done = done_, paths = std::move(paths)] {
        const auto token = alive.lock();
        // The call has its own copy of done, so done may destroy the fetch while it runs.
        if (token && *token && done) done(paths);
      },
      Qt::QueuedConnection);
}
