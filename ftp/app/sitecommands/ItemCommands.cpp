/*
 * Carries out the commands on the selected files and folders of the connected site. A command
 * first checks that the site is ready, collects the selection or asks the user, and then either
 * queues a request on the engine or, when folders are to be retrieved, sent or deleted from the
 * selection, starts a CSiteJob. Requests carry a cookie that leads back to a context or an outcome
 * callback; when nothing was queued, the command has to give that back itself. One job runs at a
 * time, and the alive_ flag keeps late callbacks from touching a destroyed object.
 */
#include "ftp/app/sitecommands/ItemCommands.h"

#include "framework/text/PathHelpers.h"
#include "framework/text/ResText.h"
#include "ftp/app/itemcommands/ItemTexts.h"
#include "ftp/app/options/RecentLists.h"
#include "ftp/app/sitecommands/SiteJob.h"
#include "ftp/app/transferui/SiteTransferDialog.h"
#include "ftp/engine/transfer/TransferRequests.h"

#include <sys/stat.h>

namespace {

// The longest folder path the properties show as the location.
constexpr std::size_t kLocationLength = 511;
// The longest tree path a delete works on.
constexpr std::size_t kTreePathLength = 1023;
constexpr int kAscii = 0;
constexpr int kBinary = 1;

// Links are followed, so a link to a folder counts as a folder. A path that cannot be examined
// counts as none and is then handled as a file.
bool IsLocalFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The engine answers whether a request started at once; whether it was queued at all shows
// in its group numbers.
template <typename Request>
bool Queued(CFtpEngine& engine, Request request) {
  // The number is compared before and after the call, so request must queue its work while it
  // runs, not later.
  const int32_t before = engine.NextGroupId();
  request();
  return engine.NextGroupId() != before;
}

CNameList NamesOf(const std::vector<std::string>& names) {
  CNameList list;
  for (const std::string& name : names) list.Append(name);
  list.SetCursor(-1);
  return list;
}

}  // namespace

CItemCommands::CItemCommands(CFtpDoc& doc, CItemPrompter& prompter) : doc_(doc), prompter_(prompter) {}

// The flag goes down first, so that an outcome arriving from here on finds it false and leaves the
// object alone.
CItemCommands::~CItemCommands() {
  *alive_ = false;
  job_.reset();
  // The name is empty unless a file was fetched for viewing, and then there is nothing to clear.
  if (!viewerFolder_.empty()) EmptyFolder(viewerFolder_, true, "*");
}

bool CItemCommands::Ready() const {
  return doc_.IsOpen() && doc_.Engine().IsConnected() && doc_.Model().ListingRequested();
}

// The commands that send bare item names need this stronger check: the shown folder must also be
// the engine's current one, or the same names would be looked up in another folder.
bool CItemCommands::ReadyHere() const {
  if (!Ready()) return false;
  const CFolderModel& model = doc_.Model();
  const std::optional<std::string> shown = model.Tree().FullPath(model.ShownFolder(), kTreePathLength + 1);
  return shown && doc_.Engine().IsCurrentFolder(*shown);
}

int32_t CItemCommands::RefreshCookie() {
  RefreshContext* context = doc_.Model().Contexts().TakeRefresh();
  // Without a free context the command still goes ahead, only with no cookie for its refresh.
  return context ? doc_.CookieFor(context) : kNoCookie;
}

// Passes queued through, so that callers can return it directly. A request that was not queued
// will never hand its context back, so it is released here.
bool CItemCommands::KeepCookieIf(int32_t cookie, bool queued) {
  if (!queued) doc_.Model().Contexts().Release(doc_.ContextFor(cookie));
  return queued;
}

std::vector<SelectedItem> CItemCommands::SelectedItems() const {
  const CFolderModel& model = doc_.Model();
  std::vector<SelectedItem> items;
  for (const FileRow& row : model.Files().Rows()) {
    if (!row.selected) continue;
    SelectedItem item;
    item.name = row.name;
    item.folder = row.IsFolder();
    item.sizeText = row.IsFolder() ? std::string() : row.sizeText;
    // The byte count is set only when the listing gave a size, which keeps an unknown size apart
    // from a size of 0.
    if (!row.IsFolder() && !row.sizeText.empty()) item.bytes = row.size;
    // A folder's size text comes from its tree record, if it has one, and stays empty otherwise.
    if (const FolderNode* record = item.folder ? model.Tree().RecordIfAny(row.folder) : nullptr) {
      item.sizeText = record->sizeText;
    }
    item.typeText = model.Files().TypeText(row);
    item.modified = row.info;
    item.listingLine = model.ListingLineOf(model.ShownFolder(), row.name, item.folder).value_or(std::string());
    items.push_back(std::move(item));
  }
  return items;
}

const std::string& CItemCommands::ViewerFolder() {
  // Made on first use and kept for later views. If no folder could be made the name stays empty,
  // and the next call tries again.
  if (viewerFolder_.empty()) viewerFolder_ = MakeTempFolder();
  return viewerFolder_;
}

// Queues one request for plain files. The context taken here belongs to the request once it is
// queued; each way out before that has to release it. For the viewer the files go to the temporary
// folder and no prompter is passed, so no question comes up.
bool CItemCommands::StartRetrieve(const std::vector<std::string>& names, int type, bool forViewer) {
  if (names.empty()) return false;
  TransferContext* context = doc_.Model().Contexts().TakeTransfer();
  if (!context) return false;
  context->progress = dialog_;
  context->files = names;
  transfer::RetrieveRequest request;
  request.remoteNames = NamesOf(names);
  if (forViewer) {
    const std::string& folder = ViewerFolder();
    if (folder.empty()) {
      doc_.Model().Contexts().Release(context);
      return false;
    }
    CNameList local;
    // A name without a usable local path adds an empty entry, so that the local list keeps the
    // same length and order as the remote one.
    for (const std::string& name : names) local.Append(transfer::DownloadPathFor(name, folder).value_or(std::string()));
    local.SetCursor(-1);
    request.localNames = std::move(local);
    request.noPrompts = true;
  }
  request.cookie = doc_.CookieFor(context);
  request.type = type;
  request.prompter = forViewer ? nullptr : transferPrompter_;
  if (dialog_) dialog_->SetNormalTitle(QString::fromStdString(ItemText(kReceivingTitle)));
  if (!Queued(doc_.Engine(), [&] { transfer::Retrieve(doc_.Engine(), std::move(request)); })) {
    doc_.Model().Contexts().Release(context);
    return false;
  }
  return true;
}

// Describes the selection for a job without starting it. Gives nothing when the shown folder has
// no path within the length limit.
std::optional<JobRequest> CItemCommands::JobForSelection(JobKind kind, int type) const {
  const CFolderModel& model = doc_.Model();
  const std::optional<std::string> shown = model.Tree().FullPath(model.ShownFolder(), kTreePathLength + 1);
  if (!shown) return std::nullopt;
  JobRequest request;
  request.kind = kind;
  request.remoteFolder = *shown;
  request.localFolder = doc_.Site().downloadFolder;
  request.type = type;
  request.connections = doc_.Site().transferConnections;
  request.hostType = doc_.Site().hostType;
  for (const FileRow& row : model.Files().Rows()) {
    // Folders enter with size 0, as their content is not known yet.
    if (row.selected) request.remoteItems.push_back({row.name, row.IsFolder(), row.IsFolder() ? 0 : row.size});
  }
  return request;
}

bool CItemCommands::StartJob(JobRequest request) {
  // A second job is refused until the first has reported its end, which clears job_.
  if (job_) return false;
  std::weak_ptr<bool> alive = alive_;
  // The callback holds only a weak pointer to the flag, so it does not keep the flag alive and can
  // tell when this object is gone.
  job_ = std::make_unique<CSiteJob>(doc_, prompter_, dialog_, [this, alive] {
    if (!alive.expired()) job_.reset();
  });
  if (dialog_) {
    // The title depends on the request's kind, so it is set before Start takes the request away.
    dialog_->SetNormalTitle(QString::fromStdString(ItemText(request.kind == JobKind::Send ? kSendingTitle : kReceivingTitle)));
  }
  job_->Start(std::move(request));
  return true;
}

void CItemCommands::CancelJob() {
  if (job_) job_->Cancel();
}

// One selected folder is enough to send the whole selection, files included, through a job. With
// files alone a single request does, and an empty selection ends as false in StartRetrieve.
bool CItemCommands::Retrieve(bool otherType) {
  if (!ReadyHere()) return false;
  std::vector<std::string> files;
  bool folders = false;
  for (const SelectedItem& item : SelectedItems()) {
    if (!item.folder) files.push_back(item.name);
    folders |= item.folder;
  }
  const bool ascii = doc_.Site().transferType == TransferType::Ascii;
  // otherType flips the site's setting: on an ASCII site true gives binary, and on any other site
  // true gives ASCII.
  const int type = ascii != otherType ? kAscii : kBinary;
  if (folders) {
    std::optional<JobRequest> request = JobForSelection(JobKind::Retrieve, type);
    return request && StartJob(std::move(*request));
  }
  return StartRetrieve(files, type, false);
}

bool CItemCommands::ViewTextFile() {
  if (!ReadyHere()) return false;
  for (const SelectedItem& item : SelectedItems()) {
    // Only the first selected file is viewed, and it is fetched as ASCII whatever the site's
    // setting.
    if (!item.folder) return StartRetrieve({item.name}, kAscii, true);
  }
  return false;
}

bool CItemCommands::SendFiles() {
  if (!doc_.IsOpen() || !doc_.Engine().IsConnected()) return false;
  const std::vector<std::string> paths = prompter_.AskFilesToSend(ItemText(kSendCaption));
  if (paths.empty()) return false;
  return SendLocalItems(paths, RefreshWhereApplicable());
}

// Sends files and folders by local path. A single folder among the paths hands the whole list to
// one job; files alone are queued as one store request whose context carries the refresh wish and
// callerValue.
bool CItemCommands::SendLocalItems(const std::vector<std::string>& paths, bool refresh,
                                   const std::optional<std::string>& folder, std::int64_t callerValue) {
  if (!doc_.IsOpen() || !doc_.Engine().IsConnected()) return false;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  for (const std::string& path : paths) (IsLocalFolder(path) ? folders : files).push_back(path);
  if (!folders.empty()) {
    // Without a given folder the job goes to the engine's current one. If that is unknown too,
    // nothing is sent.
    const std::optional<std::string> target = folder ? folder : doc_.Engine().CurrentFolder();
    if (!target) return false;
    JobRequest request;
    request.kind = JobKind::Send;
    request.remoteFolder = *target;
    // All the paths go along, not just the folders, so the job sends the files as well.
    request.localPaths = paths;
    request.type = transfer::kSiteDefaultType;
    request.connections = doc_.Site().transferConnections;
    request.hostType = doc_.Site().hostType;
    return StartJob(std::move(request));
  }
  bool sent = false;
  // Each group has its own context, so that each carries the dialog to its own end.
  auto takeContext = [&](const std::vector<std::string>& names, bool isFolders) -> TransferContext* {
    TransferContext* context = doc_.Model().Contexts().TakeTransfer();
    if (!context) return nullptr;
    context->progress = dialog_;
    (isFolders ? context->folders : context->files) = names;
    context->refreshAfter = refresh;
    context->value = callerValue;
    return context;
  };
  if (dialog_) dialog_->SetNormalTitle(QString::fromStdString(ItemText(kSendingTitle)));
  if (!folders.empty()) {
    // The files go last, so that one refresh at their end shows everything.
    const bool refreshHere = refresh && files.empty();
    if (TransferContext* context = takeContext(folders, true)) {
      context->refreshAfter = refreshHere;
      if (Queued(doc_.Engine(), [&] {
            transfer::StoreFolders(doc_.Engine(), NamesOf(folders), folder, refreshHere,
                                   doc_.Model().Parser().PathSeparator(), doc_.CookieFor(context));
          })) {
        sent = true;
      } else {
        doc_.Model().Contexts().Release(context);
      }
    }
  }
  if (!files.empty()) {
    if (TransferContext* context = takeContext(files, false)) {
      // folder is passed on as it came, even when it is empty, unlike for the job above.
      if (Queued(doc_.Engine(), [&] {
            transfer::Store(doc_.Engine(), NamesOf(files), folder, refresh, doc_.CookieFor(context),
                            transfer::kSiteDefaultType);
          })) {
        sent = true;
      } else {
        doc_.Model().Contexts().Release(context);
      }
    }
  }
  return sent;
}

bool CItemCommands::DeleteSelection() {
  if (!ReadyHere()) return false;
  std::vector<std::string> folders;
  std::vector<std::string> files;
  for (const SelectedItem& item : SelectedItems()) (item.folder ? folders : files).push_back(item.name);
  const std::size_t total = folders.size() + files.size();
  // An empty selection ends here, before any question is asked.
  if (total == 0) return false;
  if (!folders.empty()) {
    // The job lists the folders first, and its one question counts all that goes.
    std::optional<JobRequest> request = JobForSelection(JobKind::Delete, kBinary);
    return request && StartJob(std::move(*request));
  }
  // One file gets the fixed text; for three files, "3" is inserted into the other text.
  const std::string question = total < 2 ? ItemText(kConfirmRemoveOne)
                                         : FormatInserts(ItemText(kConfirmRemoveMany), {std::to_string(total)});
  // The question comes before a refresh context is taken, so a No leaves nothing to release.
  if (!prompter_.AskYesNo(question)) return false;
  const bool refresh = RefreshWhereApplicable();
  bool queued = false;
  if (!folders.empty()) {
    // One refresh for the whole command: the files' deletion brings it when there are files.
    const bool refreshHere = refresh && files.empty();
    const int32_t cookie = refreshHere ? RefreshCookie() : kNoCookie;
    queued |= KeepCookieIf(cookie, Queued(doc_.Engine(), [&] {
                             doc_.Engine().RemoveFolders(NamesOf(folders), std::nullopt, refreshHere, cookie);
                           }));
  }
  if (!files.empty()) {
    const int32_t cookie = refresh ? RefreshCookie() : kNoCookie;
    queued |= KeepCookieIf(
        cookie, Queued(doc_.Engine(), [&] { doc_.Engine().Delete(NamesOf(files), std::nullopt, refresh, cookie); }));
  }
  return queued;
}

// Removes one folder of the tree by its full path, after a question. The parent is passed along
// with the path.
bool CItemCommands::DeleteTreeFolder(NodeId folder) {
  if (!ReadyHere()) return false;
  const CFolderTree& tree = doc_.Model().Tree();
  const std::optional<std::string> path = tree.FullPath(folder, kTreePathLength + 1);
  if (!path) return false;
  // With "/" as the separator, "/pub/old" is cut at 4 and has the parent "/pub"; "/pub" is cut at
  // 0, which leaves an empty parent that becomes "/" below.
  const std::size_t cut = path->rfind(tree.Separator());
  // The top folder itself is never removed.
  if (cut == std::string::npos || path->size() == 1) return false;
  if (!prompter_.AskYesNo(ItemText(kConfirmRemoveOne))) return false;
  // The parent of a folder straight below the top one is the top folder itself.
  std::string parent = path->substr(0, cut);
  if (parent.empty()) parent = std::string(1, tree.Separator());
  const bool refresh = RefreshWhereApplicable();
  const int32_t cookie = refresh ? RefreshCookie() : kNoCookie;
  return KeepCookieIf(cookie, Queued(doc_.Engine(), [&] {
                        doc_.Engine().RemoveFolders(CNameList::Of({*path}), parent, refresh, cookie);
                      }));
}

bool CItemCommands::CreateFolder() {
  if (!doc_.IsOpen() || !doc_.Engine().IsConnected()) return false;
  const std::optional<std::string> name =
      prompter_.AskFolderName(ItemText(kCreateFolderCaption), ItemText(kCreateFolderPrompt),
                              ReadRecentTexts(kFolderCreateList));
  if (!name || name->empty()) return false;
  // The name is remembered before the request, so it is offered again even if nothing could be
  // queued.
  AddRecentText(kFolderCreateList, *name);
  return Queued(doc_.Engine(), [&] { doc_.Engine().MakeFolder(*name, RefreshWhereApplicable(), kNoCookie); });
}

bool CItemCommands::ChangeFolder() {
  if (!doc_.IsOpen() || !doc_.Engine().IsConnected()) return false;
  const std::optional<std::string> name =
      prompter_.AskFolderName(ItemText(kChangeFolderCaption), ItemText(kChangeFolderPrompt),
                              ReadRecentTexts(kFolderChangeList));
  if (!name || name->empty()) return false;
  AddRecentText(kFolderChangeList, *name);
  // True means that the change was queued, not that the server accepted it.
  return Queued(doc_.Engine(), [&] { doc_.Engine().ChangeFolder(*name); });
}

bool CItemCommands::SystemCommand() {
  if (!doc_.IsOpen() || !doc_.Engine().IsConnected()) return false;
  const std::optional<std::string> text = prompter_.AskSystemCommand(ReadRecentTexts(kSystemCommandList));
  // A cancelled prompt and an empty text both end the command, before the text can enter the
  // recent list.
  if (!text || text->empty()) return false;
  AddRecentText(kSystemCommandList, *text);
  return Queued(doc_.Engine(), [&] { doc_.Engine().SiteCommand(*text, true, kNoCookie); });
}

// Gathers what the dialog shows and gives it a callback for changed permissions. Returns false
// without a dialog when the site's listing format offers no pages or nothing is selected.
bool CItemCommands::ShowProperties() {
  if (!Ready()) return false;
  const PropertyPages pages = doc_.Model().Parser().PropertiesPages();
  if (pages == PropertyPages::None) return false;
  const std::vector<SelectedItem> items = SelectedItems();
  if (items.empty()) return false;
  const CFolderModel& model = doc_.Model();
  const NodeId folder = model.ShownFolder();
  PropertiesRequest request;
  request.general = DescribeSelection(items, model.Tree().FullPath(folder, kLocationLength + 1).value_or(std::string()));
  // The folder icon stays only if the loop finds no file in the selection.
  request.folderIcon = true;
  for (const SelectedItem& item : items) {
    if (item.folder) continue;
    // A selection with files shows the first file's type.
    request.typeSample = item.name;
    request.folderIcon = false;
    break;
  }
  if (pages == PropertyPages::GeneralAndPermissions) {
    // The first folder's permissions stand for the selection; without folders the first file's.
    const SelectedItem* first = &items.front();
    for (const SelectedItem& item : items) {
      if (item.folder) {
        first = &item;
        break;
      }
    }
    // A listing line from which no permissions can be read leaves them unset, and then no callback
    // is set either.
    request.permissions = PermissionsOfLine(first->listingLine);
    if (request.permissions) {
      // The items and the folder are captured by value, so the change applies to what was selected
      // when the dialog opened.
      request.applyPermissions = [this, items, folder](const PermissionBits& bits) {
        ApplyPermissions(items, folder, bits);
      };
    }
  }
  prompter_.ShowProperties(request);
  return true;
}

// Queues one CHMOD for each item, folders first and then files. Each has its own outcome callback,
// so one refusal does not hide the success of the others.
void CItemCommands::ApplyPermissions(const std::vector<SelectedItem>& items, NodeId folder,
                                     const PermissionBits& bits) {
  const std::string digits = OctalDigits(bits);
  // A refusal of any item lists the folder once, whatever else was refused.
  auto refreshed = std::make_shared<bool>(false);
  for (bool folders : {true, false}) {
    for (const SelectedItem& item : items) {
      if (item.folder != folders) continue;
      const int32_t cookie = doc_.CookieForOutcome(
          [this, alive = std::weak_ptr<bool>(alive_), refreshed, folder, item, bits](bool failed) {
            // Both tests are needed: the flag may be gone altogether, or still exist but already
            // be false while the destructor runs.
            const auto token = alive.lock();
            if (!token || !*token) return;
            CFolderModel& model = doc_.Model();
            if (!failed) {
              if (const std::optional<std::string> line = model.ListingLineOf(folder, item.name, item.folder)) {
                // On success the stored listing line is rewritten in place, which saves listing
                // the folder again.
                model.SetListingLine(folder, item.name, item.folder, WithPermissions(*line, bits));
              }
              return;
            }
            if (*refreshed) return;
            *refreshed = true;
            // If the user has moved to another folder meanwhile, no refresh is made.
            if (model.ShownFolder() == folder) model.Refresh();
          });
      if (!Queued(doc_.Engine(), [&] { doc_.Engine().SiteCommand("CHMOD " + digits + " " + item.name, false, cookie); })) {
        // No answer will come for a command that was not queued, so its callback is dropped.
        doc_.DropOutcome(cookie);
      }
    }
  }
}
