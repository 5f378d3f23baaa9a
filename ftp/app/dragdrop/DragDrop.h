#pragma once
// Files between the site and the desktop: selected files dragged out of the file list are
// fetched when the drop target asks for them, inside a local loop that shows the transfer
// dialog and ends on Cancel, on the end of the drag or of the program; local files and
// folders dropped onto a folder of either pane, or elsewhere in them, are sent there; Copy
// fetches the selected files and puts them on the clipboard, Paste sends what is there.
// Each drag and each Copy has a private folder, kept until the program ends (a target may
// read the files after the drop).

#include "framework/text/PathHelpers.h"
#include "ftp/app/dragdrop/DropWatcher.h"
#include "ftp/app/dragdrop/FileDropData.h"
#include "ftp/app/dragdrop/LocalDrop.h"
#include "ftp/app/dragdrop/RemoteFileFetch.h"
#include "ftp/app/dragdrop/TransferWatch.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CFtpDoc;
class CItemCommands;
class CSiteTransferDialog;
class CTransferPrompter;
class DList;

namespace framework {
class CBaseListCtrl;
}

class CDragDrop final : public CDropSink {
 public:
  struct Parts {
    CFtpDoc& doc;
    CItemCommands& items;
    // The document's reports of its own transfers, which this passes every report on to.
    CSiteTransferObserver& reports;
    CSiteTransferDialog* dialog;
    // Tells of a fetched file that cannot be written; it is never asked a question.
    CTransferPrompter* messages;
  };
  explicit CDragDrop(const Parts& parts);
  ~CDragDrop() override;
  CDragDrop(const CDragDrop&) = delete;
  CDragDrop& operator=(const CDragDrop&) = delete;

  // The document reports its transfers here.
  CSiteTransferObserver& TransferObserver() { return watch_; }
  // Takes drops on both panes and the drags out of the file list.
  void AttachViews(DList& tree, framework::CBaseListCtrl& list);

  // Runs a drag of `data` and answers the action the target chose; the desktop's drag
  // unless a test drops the data itself.
  using DragRunner = std::function<Qt::DropAction(std::unique_ptr<CFileDropData> data)>;
  void SetDragRunner(DragRunner runner) { runner_ = std::move(runner); }

  // Drags the selected files (not folders) out; false when there is nothing to drag or a
  // drag already runs.
  bool DragSelectedFiles();
  // Copy (57634): fetches the selected files, then puts them on the clipboard.
  bool Copy();
  // Paste (57637): sends the clipboard's local files to the current folder.
  bool Paste();
  // A drag, its fetch or a Copy's fetch is under way: Copy waits, closing is refused.
  bool Busy() const;

  // CDropSink
  bool AcceptsData(const QMimeData* data, Qt::DropActions possible) const override;
  bool DropPaths(const std::vector<std::string>& paths, const std::optional<std::string>& folder) override;

 private:
  bool ReadyHere() const;
  std::vector<std::string> SelectedFiles() const;
  CRemoteFileFetch::Services FetchServices();
  // The drag's data: the files fetched while a local loop runs.
  std::optional<std::vector<std::string>> FetchInLocalLoop(const std::vector<std::string>& names,
                                                           const std::string& folder, const QObject& data);
  void CopyArrived(std::optional<std::vector<std::string>> paths);

  CFtpDoc& doc_;
  CSiteTransferDialog* dialog_;
  CFetchPrompter prompter_;
  CDropTransferWatch watch_;
  CLocalDrop drop_;
  DragRunner runner_;
  std::unique_ptr<CTreeDropPane> treePane_;
  std::unique_ptr<CListDropPane> listPane_;
  std::unique_ptr<CDropWatcher> treeWatcher_;
  std::unique_ptr<CDropWatcher> listWatcher_;
  QPointer<framework::CBaseListCtrl> list_;
  bool loopRunning_ = false;
  std::unique_ptr<CRemoteFileFetch> copyFetch_;
  std::unique_ptr<CTempFolder> copyFolder_;
  std::vector<std::unique_ptr<CTempFolder>> dragFolders_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
