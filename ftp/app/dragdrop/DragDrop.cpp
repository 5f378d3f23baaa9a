#include "ftp/app/dragdrop/DragDrop.h"

#include "framework/listctrl/BaseListCtrl.h"
#include "ftp/app/document/FtpDoc.h"
#include "ftp/app/views/DList.h"

#include <QClipboard>
#include <QDrag>
#include <QEventLoop>
#include <QGuiApplication>
#include <QListView>
#include <QTreeView>

namespace {

// The longest folder path the readiness check looks at.
constexpr std::size_t kShownPathLength = 1024;

}  // namespace

CDragDrop::CDragDrop(const Parts& parts)
    : doc_(parts.doc),
      dialog_(parts.dialog),
      prompter_(parts.messages),
      watch_(parts.doc, parts.reports),
      drop_(parts.doc, parts.items, watch_) {}

CDragDrop::~CDragDrop() {
  *alive_ = false;
  if (list_) list_->SetDragStarter(nullptr);
}

void CDragDrop::AttachViews(DList& tree, framework::CBaseListCtrl& list) {
  treePane_ = std::make_unique<CTreeDropPane>(tree, doc_.Model().Tree());
  treeWatcher_ = std::make_unique<CDropWatcher>(*treePane_, *this);
  treeWatcher_->Watch(tree.viewport());
  listPane_ = std::make_unique<CListDropPane>(list, doc_.Model().Files(), doc_.Engine(), doc_.Model().Tree());
  listWatcher_ = std::make_unique<CDropWatcher>(*listPane_, *this);
  listWatcher_->Watch(list.DetailsView()->viewport());
  listWatcher_->Watch(list.IconView()->viewport());
  list_ = &list;
  list.SetDragStarter([this] { DragSelectedFiles(); });
  if (!runner_) {
    runner_ = [this](std::unique_ptr<CFileDropData> data) {
      if (!list_) return Qt::IgnoreAction;
      auto* drag = new QDrag(list_->ActiveView());
      drag->setMimeData(data.release());
      return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    };
  }
}

bool CDragDrop::ReadyHere() const {
  CFtpDoc& doc = const_cast<CFtpDoc&>(doc_);
  if (!doc.IsOpen() || !doc.Engine().IsConnected() || !doc.Model().ListingRequested()) return false;
  const std::optional<std::string> shown = doc.Model().Tree().FullPath(doc.Model().ShownFolder(), kShownPathLength);
  return shown && doc.Engine().IsCurrentFolder(*shown);
}

std::vector<std::string> CDragDrop::SelectedFiles() const {
  std::vector<std::string> names;
  for (const FileRow& row : doc_.Model().Files().Rows()) {
    if (row.selected && !row.IsFolder()) names.push_back(row.name);
  }
  return names;
}

CRemoteFileFetch::Services CDragDrop::FetchServices() { return {doc_, watch_, dialog_, &prompter_}; }

bool CDragDrop::Busy() const { return doc_.DragInProgress() || loopRunning_ || copyFetch_ != nullptr; }

bool CDragDrop::DragSelectedFiles() {
  if (Busy() || !runner_ || !ReadyHere()) return false;
  const std::vector<std::string> names = SelectedFiles();
  if (names.empty()) return false;
  // The names belong to the folder shown now; a fetch in any other folder would miss.
  const std::string folder = *doc_.Engine().CurrentFolder();
  auto data = std::make_unique<CFileDropData>(
      [this, alive = std::weak_ptr<bool>(alive_), names, folder](const QObject& requester)
          -> std::optional<std::vector<std::string>> {
        const auto token = alive.lock();
        if (!token || !*token) return std::nullopt;
        return FetchInLocalLoop(names, folder, requester);
      });
  doc_.SetDragInProgress(true);
  // A move asks the source to remove its files; the remote files always stay.
  runner_(std::move(data));
  doc_.SetDragInProgress(false);
  return true;
}

std::optional<std::vector<std::string>> CDragDrop::FetchInLocalLoop(const std::vector<std::string>& names,
                                                                    const std::string& folder,
                                                                    const QObject& data) {
  if (loopRunning_ || !ReadyHere() || !doc_.Engine().IsCurrentFolder(folder)) return std::nullopt;
  std::optional<std::optional<std::vector<std::string>>> outcome;
  QEventLoop loop;
  std::unique_ptr<CRemoteFileFetch> fetch =
      CRemoteFileFetch::Start(FetchServices(), names, [&outcome, &loop](std::optional<std::vector<std::string>> paths) {
        outcome = std::move(paths);
        loop.quit();
      });
  if (!fetch) return std::nullopt;
  // The folder stays until the program ends: the target reads the files after the drop,
  // and a fetch given up on may still be writing into it.
  dragFolders_.push_back(fetch->TakeFolder());

  // The one local loop besides modal dialogs: the drop target waits for this answer. The
  // window goes on working meanwhile, without starting another drag or closing; the end of
  // the drag's data or of the program gives the fetch up.
  loopRunning_ = true;
  const bool wasDragging = doc_.DragInProgress();
  doc_.SetDragInProgress(true);
  const QMetaObject::Connection dataGone = QObject::connect(&data, &QObject::destroyed, &loop, &QEventLoop::quit);
  if (!outcome) loop.exec();
  QObject::disconnect(dataGone);
  fetch.reset();
  doc_.SetDragInProgress(wasDragging);
  loopRunning_ = false;
  return outcome ? *outcome : std::nullopt;
}

bool CDragDrop::Copy() {
  if (Busy() || !ReadyHere()) return false;
  const std::vector<std::string> names = SelectedFiles();
  if (names.empty()) return false;
  copyFetch_ = CRemoteFileFetch::Start(FetchServices(), names, [this](std::optional<std::vector<std::string>> paths) {
    CopyArrived(std::move(paths));
  });
  return copyFetch_ != nullptr;
}

void CDragDrop::CopyArrived(std::optional<std::vector<std::string>> paths) {
  std::unique_ptr<CTempFolder> folder = copyFetch_->TakeFolder();
  copyFetch_.reset();
  if (!paths) return;
  QGuiApplication::clipboard()->setMimeData(new CFileDropData(std::move(*paths)));
  // The previous Copy's files left the clipboard just now.
  copyFolder_ = std::move(folder);
}

bool CDragDrop::Paste() {
  if (!ReadyHere()) return false;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasUrls()) return false;
  return drop_.Send(LocalFilePaths(*data), std::nullopt, true);
}

bool CDragDrop::AcceptsData(const QMimeData* data, Qt::DropActions possible) const {
  // The program's own drag is refused everywhere in it, and a source that cannot copy would
  // delete its files for a send that has only been queued.
  return data && !IsOwnFileData(data) && !doc_.DragInProgress() && (possible & Qt::CopyAction) && data->hasUrls() &&
         drop_.CanSend();
}

bool CDragDrop::DropPaths(const std::vector<std::string>& paths, const std::optional<std::string>& folder) {
  return drop_.Send(paths, folder, doc_.Site().refreshHostWhereApplicable);
}
