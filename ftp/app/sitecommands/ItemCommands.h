#pragma once
// The commands on remote files and folders of the explorer window: retrieving, viewing,
// sending, deleting, making and changing folders, SITE commands and the properties with
// their permissions. Each reads the file list's selection from the folder model, asks the
// user through the prompter and hands one request to the document's engine.

#include "ftp/app/document/FtpDoc.h"
#include "ftp/app/sitecommands/ItemPrompter.h"
#include "ftp/engine/job/JobTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSiteJob;
class CSiteTransferDialog;
class CTransferPrompter;

class CItemCommands {
 public:
  CItemCommands(CFtpDoc& doc, CItemPrompter& prompter);
  ~CItemCommands();
  CItemCommands(const CItemCommands&) = delete;
  CItemCommands& operator=(const CItemCommands&) = delete;

  // The document's progress dialog, carried by every transfer; none shows nothing.
  void SetProgressDialog(CSiteTransferDialog* dialog) { dialog_ = dialog; }
  // Asks before a local file is overwritten; none overwrites as the settings say.
  void SetTransferPrompter(CTransferPrompter* prompter) { transferPrompter_ = prompter; }

  // Each answers whether a request went to the engine.
  // Retrieve File in the site's transfer type, or Retrieve as in the other one; a selection
  // with folders is retrieved whole, over connections of its own.
  bool Retrieve(bool otherType);
  // Retrieves the selected file as text into a private folder and opens it in the viewer.
  bool ViewTextFile();
  // Asks for local files and sends them to the current folder.
  bool SendFiles();
  // Sends local files to `folder`, or to the current folder; `callerValue` travels in each
  // transfer context. With folders among them everything goes as one job, folders whole.
  bool SendLocalItems(const std::vector<std::string>& paths, bool refresh,
                      const std::optional<std::string>& folder = std::nullopt, std::int64_t callerValue = 0);
  // Delete in the file list: folders, then files, after the question. Folders go with all
  // they hold, after one question that counts it all.
  bool DeleteSelection();
  // Delete on a folder of the tree.
  bool DeleteTreeFolder(NodeId folder);
  bool CreateFolder();
  bool ChangeFolder();
  bool SystemCommand();
  // The File Properties sheet of the selection; permissions applied there are sent with
  // SITE CHMOD.
  bool ShowProperties();
  // SITE CHMOD for every item with the new permissions, folders first. An item shows its
  // new permissions once the server agreed; any refusal lists the folder again.
  void ApplyPermissions(const std::vector<SelectedItem>& items, NodeId folder, const PermissionBits& bits);

  // A job of the explorer window runs (one at a time).
  bool JobRunning() const { return job_ != nullptr; }
  void CancelJob();

  // The selection of the file list with the texts the properties show.
  std::vector<SelectedItem> SelectedItems() const;
  // Where View Text File puts its files: a private folder made at the first use and removed
  // with the commands. Empty when it cannot be made.
  const std::string& ViewerFolder();

 private:
  bool Ready() const;
  bool ReadyHere() const;
  bool RefreshWhereApplicable() const { return doc_.Site().refreshHostWhereApplicable; }
  int32_t RefreshCookie();
  // A refused request gives its refresh context back.
  bool KeepCookieIf(int32_t cookie, bool queued);
  bool StartRetrieve(const std::vector<std::string>& names, int type, bool forViewer);
  // The shown folder and the selection as the start of a job of this kind.
  std::optional<JobRequest> JobForSelection(JobKind kind, int type) const;
  bool StartJob(JobRequest request);

  CFtpDoc& doc_;
  CItemPrompter& prompter_;
  CSiteTransferDialog* dialog_ = nullptr;
  CTransferPrompter* transferPrompter_ = nullptr;
  std::string viewerFolder_;
  std::unique_ptr<CSiteJob> job_;
  // Outcome callbacks of SITE CHMOD come back after the commands may be gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
