/*
 * Keeps the remote folder tree, the rows of the one folder shown and the requests to the engine in
 * step. A selection goes through a one-shot timer to RunSelection, which shows the folder and then
 * either asks for a listing or only changes to it. The engine answers through FolderChanged and
 * ListingData, and CommandDone gives a request's context back. Folders are held by id, so after a
 * part of the tree is deleted, ForgetDeleted has to run before the shown folder, the listing
 * target or the pending selection is used again.
 */
#include "ftp/app/model/FolderModel.h"

#include "ftp/engine/listing/MlsdListParser.h"

namespace {

constexpr std::chrono::milliseconds kSelectionDelay{100};

std::string LinkQuestion(const std::string& name) {
  return "The item " + name +
         " has been identified as a link to a directory. However, it may be a link to a file. "
         "Would you like to change it to reference a file instead?";
}

}  // namespace

// tree_ takes its separator from parser_ while it is built, so parser_ must stay declared before
// tree_ in the class and the parser passed in must not be null. sink_ is built from tree_, files_
// and shown_ and has to stay declared after them.
CFolderModel::CFolderModel(CFolderEnginePort& engine, COneShotTimer& timer, CFolderPrompter& prompter,
                           std::unique_ptr<CListParser> parser)
    : engine_(engine),
      timer_(timer),
      prompter_(prompter),
      parser_(std::move(parser)),
      tree_(parser_->PathSeparator()),
      sink_(tree_, files_, shown_) {}

// The timer's callback holds `this`, so it is cancelled before the members go, and an open listing
// is ended while its parser and sink still exist.
CFolderModel::~CFolderModel() {
  timer_.Cancel();
  EndActiveListing();
}

void CFolderModel::NotifyTree() {
  if (listener_) listener_->TreeChanged();
}

void CFolderModel::NotifyFiles() {
  if (listener_) listener_->FileListChanged();
}

// Does nothing when no listing is open. It also takes the target away from the sink, so a caller
// that still needs the target reads it first.
void CFolderModel::EndActiveListing() {
  if (!listingActive_) return;
  listingParser_->EndListing();
  listingActive_ = false;
  sink_.SetTarget(kNoNode);
}

// The open listing ends first because listingParser_ may point at the parser replaced here. Later
// batches of that listing are dropped until one with the first-batch flag arrives. The thousands
// separator is carried over from the old parser.
void CFolderModel::SetHostType(HostType type) {
  EndActiveListing();
  auto parser = MakeListParser(type);
  parser->SetThousandsSeparator(parser_->ThousandsSeparator());
  parser_ = std::move(parser);
  tree_.SetSeparator(parser_->PathSeparator());
}

// The timer and the open listing are stopped before the tree goes, so neither comes back to a
// deleted folder. listingRequested_ keeps its value here; ClearForConnect resets it.
void CFolderModel::Clear() {
  timer_.Cancel();
  pendingSelection_ = kNoNode;
  EndActiveListing();
  tree_.Clear();
  files_.Clear();
  shown_ = kNoNode;
  refusedShown_ = kNoNode;
  messagePane_.reset();
  nameToSelect_.reset();
  contexts_.ForgetMissingFolders(tree_);
  NotifyTree();
  NotifyFiles();
  if (listener_) listener_->MessagePaneChanged();
}

void CFolderModel::ClearForConnect() {
  Clear();
  listingRequested_ = false;
}

// The selection that ShowFolder causes through the listener arrives while
// selectionRequestsListing_ is false: it is accepted, but it neither starts the timer nor clears
// refusedShown_.
bool CFolderModel::SelectionChanged(NodeId item, bool fromKeyboard) {
  if (tree_.IsRootLevel(item) && !tree_.Children(item).empty()) return false;
  if (selectionRequestsListing_) refusedShown_ = kNoNode;
  if (selectionRequestsListing_ && tree_.Contains(item)) ScheduleSelection(item, fromKeyboard);
  return true;
}

// There is one pending folder: a new selection overwrites it and starts the wait again. With the
// default options a keyboard selection waits 500 + 100 = 600 ms, any other 100 ms.
void CFolderModel::ScheduleSelection(NodeId item, bool fromKeyboard) {
  pendingSelection_ = item;
  // Moving through the tree with the arrow keys lists only the folder where the user stops.
  const auto delay = fromKeyboard ? options_.keyboardSelectDelay + kSelectionDelay : kSelectionDelay;
  timer_.Cancel();
  timer_.Start(delay, [this] { RunSelection(); });
}

// An item without a record needs no listing, so a true result also tells the callers that `record`
// is not null.
bool CFolderModel::NeedsListing(const FolderNode* record) const {
  return record && (record->state == FolderState::Unlisted ||
                    (record->state == FolderState::Cached && options_.autoRefreshDirty));
}

void CFolderModel::RequestListing(const std::string& path, NodeId item, const FolderNode& record) {
  // A link lists its target's folder; the context marks the link itself as listed.
  ListingContext* context = nullptr;
  if (record.IsLink()) {
    context = contexts_.TakeListing(item);
    // Sent without a context, the listing would leave ListingData no link to mark as listed, so
    // nothing is requested.
    if (!context) return;
  }
  listingRequested_ = true;
  engine_.ListFolder(path, context);
}

void CFolderModel::RunSelection() {
  const NodeId item = pendingSelection_;
  pendingSelection_ = kNoNode;
  if (!tree_.Contains(item)) return;
  // Passing true would schedule this same selection again. The folder is shown before the login
  // check, so the tree can be browsed while offline.
  ShowFolder(item, false);
  if (!engine_.IsLoggedIn()) return;
  const std::optional<std::string> path = tree_.FullPath(item, kSelectionPathLength);
  // A host item has an empty path, and a path too long for the limit comes back as none. Either
  // way nothing is sent.
  if (!path || path->empty()) return;
  const FolderNode* record = tree_.RecordIfAny(item);
  if (!NeedsListing(record)) {
    engine_.ChangeFolder(*path);
    return;
  }
  RequestListing(*path, item, *record);
}

// A host item stands for its first folder. For the folder already shown the call does nothing,
// even with `requestListing`, so code that changed that folder's contents has to use FillRows
// instead.
void CFolderModel::ShowFolder(NodeId item, bool requestListing) {
  if (tree_.IsRootLevel(item)) {
    const std::vector<NodeId>& top = tree_.Children(item);
    item = top.empty() ? kNoNode : top.front();
  }
  if (item == kNoNode || !tree_.Contains(item) || item == shown_) return;
  shown_ = item;
  if (listener_) {
    // The view's echo of this selection is the application's, not the user's.
    selectionRequestsListing_ = false;
    listener_->ShownFolderChanged(item);
    selectionRequestsListing_ = true;
  }
  FillRows();
  if (requestListing) ScheduleSelection(item, false);
}

// Rebuilds the rows from the tree, subfolders before files, and then sorts them by the column
// already in use. With no folder shown the list ends up empty.
void CFolderModel::FillRows() {
  files_.Clear();
  const TreeItem* item = tree_.Item(shown_);
  if (!item) {
    NotifyFiles();
    return;
  }
  UpdateMessagePane();
  for (NodeId child : item->children) files_.Add(FolderRow(tree_, child));
  if (item->record) {
    for (const FileNode& file : item->record->files) files_.Add(FileRowOf(file));
  }
  files_.Sort(files_.SortColumn());
  // Looked up after the sort, since sorting moves the rows. The name is used up even if no row
  // carries it, so it can't select something in a later folder.
  if (nameToSelect_) {
    if (const auto row = files_.IndexOf(*nameToSelect_)) files_.SelectOnly(*row);
    nameToSelect_.reset();
  }
  NotifyFiles();
}

// Compares whether a text is due with whether one is there, so the listener hears only of a change
// and not of each fill.
void CFolderModel::UpdateMessagePane() {
  const TreeItem* item = tree_.Item(shown_);
  const bool inaccessible = item && item->image == kImageInaccessible;
  if (inaccessible == messagePane_.has_value()) return;
  messagePane_ = inaccessible ? std::optional<std::string>(kInaccessibleFolderText) : std::nullopt;
  if (listener_) listener_->MessagePaneChanged();
}

void CFolderModel::SortList(ListColumn column) {
  files_.Sort(column);
  NotifyFiles();
}

// Sends nothing when TakeRefresh gives no context. The kind of the context is what later makes
// ListingData drop the old subfolders.
bool CFolderModel::Refresh() {
  RefreshContext* context = contexts_.TakeRefresh();
  if (!context) return false;
  listingRequested_ = true;
  engine_.ListFolder(std::nullopt, context);
  return true;
}

// A subfolder's line is in its own record, a file's line in the record of the folder that holds
// it. If two files share a name, the first one's line is returned.
std::optional<std::string> CFolderModel::ListingLineOf(NodeId folder, std::string_view name, bool isFolder) const {
  if (isFolder) {
    const FolderNode* record = tree_.RecordIfAny(tree_.FindChild(folder, name));
    if (!record) return std::nullopt;
    return record->rawLine;
  }
  if (const FolderNode* record = tree_.RecordIfAny(folder)) {
    for (const FileNode& file : record->files) {
      if (file.name == name) return file.rawLine;
    }
  }
  return std::nullopt;
}

// Replaces the stored line alone: the other fields of the record stay as they are, and the
// listener isn't told.
bool CFolderModel::SetListingLine(NodeId folder, std::string_view name, bool isFolder, std::string line) {
  if (isFolder) {
    FolderNode* record = tree_.RecordIfAny(tree_.FindChild(folder, name));
    if (!record) return false;
    record->rawLine = std::move(line);
    return true;
  }
  if (FolderNode* record = tree_.RecordIfAny(folder)) {
    for (FileNode& file : record->files) {
      if (file.name != name) continue;
      file.rawLine = std::move(line);
      return true;
    }
  }
  return false;
}

// The parent's id is read before the deletion destroys the item. If the shown folder is deleted,
// or one above it, ForgetDeleted empties the list; if a child of the shown folder is deleted, the
// rows are filled again.
void CFolderModel::DeleteFolder(NodeId item) {
  if (!tree_.Contains(item)) return;
  const NodeId parent = tree_.Item(item)->parent;
  tree_.DeleteSubtree(item, true);
  ForgetDeleted();
  if (parent != kNoNode && parent == shown_) FillRows();
  NotifyTree();
}

// Drops each id that no longer leads to an item. Losing the target doesn't end the listing: its
// later batches still go to the parser, but ListingData then has no folder to mark or sort.
void CFolderModel::ForgetDeleted() {
  if (shown_ != kNoNode && !tree_.Contains(shown_)) {
    shown_ = kNoNode;
    files_.Clear();
    messagePane_.reset();
    NotifyFiles();
  }
  if (sink_.Target() != kNoNode && !tree_.Contains(sink_.Target())) sink_.SetTarget(kNoNode);
  if (pendingSelection_ != kNoNode && !tree_.Contains(pendingSelection_)) {
    timer_.Cancel();
    pendingSelection_ = kNoNode;
  }
  contexts_.ForgetMissingFolders(tree_);
}

// A lost connection leaves the tree alone. The host text is cut to 50 characters before the lookup
// as well as the insertion, so a long host name finds its root item again instead of adding a
// second one.
void CFolderModel::ConnectionChanged(bool loggedIn, std::string_view host) {
  if (!loggedIn) return;
  const std::string_view text = host.substr(0, kHostTextLength);
  if (tree_.FindChild(kNoNode, text) == kNoNode) tree_.InsertRootItem(text);
  NotifyTree();
}

void CFolderModel::FolderChanged(std::string_view path, bool changePending) {
  const CFolderTree::Found found = tree_.FindByPath(path, true);
  if (found.item == kNoNode) return;
  // Going back to where the server stayed would take the refused folder away, and with it
  // the only sign of why nothing opened.
  const bool keepRefused = refusedShown_ != kNoNode && refusedShown_ == shown_ && tree_.Contains(shown_);
  // Cleared in both cases, so a refusal holds back a single report and the next one is followed.
  refusedShown_ = kNoNode;
  if (keepRefused) {
    NotifyTree();
    return;
  }
  const FolderNode* record = tree_.RecordIfAny(found.item);
  // A listed folder is normally just shown. In the first report of a connection listingRequested_
  // is still false, so the same folder, if not yet shown, goes through the timer to RunSelection,
  // which finds it Listed and sends only ChangeFolder. A folder created by this report takes the
  // same route and may be listed there.
  const bool knownAlready = !found.created && listingRequested_ &&
                            (!record || record->state == FolderState::Listed ||
                             (record->state == FolderState::Cached && !options_.autoRefreshDirty));
  NotifyTree();
  ShowFolder(found.item, !(changePending || knownAlready));
}

// Takes a listing batch by batch; flags 0x5 mark one batch that is first and last at once. The
// first batch chooses folder and parser, each batch is fed to that parser, and the last one sorts
// and closes.
void CFolderModel::ListingData(std::string_view data, int flags, const RequestContext* cookie) {
  RequestContext* context = contexts_.Resolve(cookie);
  if (flags & kListingFirstBatch) {
    // Also closes an earlier listing whose last batch never came.
    EndActiveListing();
    NodeId folder = kNoNode;
    // The entries belong to the folder the engine is in, not to the one the context names; for a
    // link these can be two different items.
    if (const std::optional<std::string> current = engine_.CurrentFolder()) {
      folder = tree_.FindByPath(*current, true).item;
    }
    if (folder != kNoNode) {
      const bool refresh = context && (context->kind == ContextKind::Refresh ||
                                       (context->kind == ContextKind::Transfer &&
                                        static_cast<TransferContext*>(context)->refreshAfter));
      // Folders removed on the server disappear only when the listing replaces them all.
      if (refresh) {
        tree_.DeleteSubtree(folder, false);
        ForgetDeleted();
      }
      // The files go with each new listing, refresh or not, while the subfolders go only with a
      // refresh.
      tree_.RecordOf(folder).files.clear();
      // Only the shown folder's rows are replaced; another folder's listing leaves them.
      if (folder == shown_) {
        files_.Clear();
        NotifyFiles();
      }
    }
    sink_.SetTarget(folder);
    if (flags & kListingMachineBatch) {
      if (!machineParser_) machineParser_ = std::make_unique<CMlsdListParser>();
      // Copied for each machine listing, because the host type's parser may have been given
      // another separator since the last one.
      machineParser_->SetThousandsSeparator(parser_->ThousandsSeparator());
      listingParser_ = machineParser_.get();
    } else {
      listingParser_ = parser_.get();
    }
    listingParser_->BeginListing(sink_);
    listingActive_ = true;
  }
  // Batches that arrive after Clear or SetHostType ended their listing are dropped here.
  if (!listingActive_) return;

  const bool last = (flags & kListingLastBatch) != 0;
  const bool brokenOff = last && (flags & kListingBrokenBatch) != 0;
  // A line the broken listing left unfinished is cut short: its name would be wrong.
  listingParser_->Feed(data, last && !brokenOff);
  const NodeId folder = sink_.Target();
  if (tree_.Contains(folder)) {
    // Set with each batch, so the folder counts as listed from the first one on. Flags 0x14, last
    // and broken, put it back to Unlisted; 0x10 without 0x4 changes nothing.
    tree_.RecordOf(folder).state = brokenOff ? FolderState::Unlisted : FolderState::Listed;
    tree_.DeriveImage(folder);
  }
  if (!last) {
    NotifyTree();
    if (folder == shown_) NotifyFiles();
    return;
  }

  // Asked before EndActiveListing, which sets the sink's target to none; `folder` was read earlier
  // for the same reason.
  const bool rowsComplete = sink_.RowsMirrorTarget();
  EndActiveListing();
  if (tree_.Contains(folder)) {
    tree_.SortChildren(folder);
    if (folder == shown_) {
      if (rowsComplete) {
        UpdateMessagePane();
        files_.Sort(files_.SortColumn());
        NotifyFiles();
      } else {
        FillRows();
      }
    }
  }
  // The entries went to the current folder, so the link that was selected is marked separately.
  // After a broken listing it keeps the state it had.
  if (context && context->kind == ContextKind::Listing && !brokenOff) {
    const NodeId link = static_cast<ListingContext*>(context)->folder;
    if (tree_.Contains(link)) {
      tree_.RecordOf(link).state = FolderState::Listed;
      tree_.DeriveImage(link);
    }
  }
  NotifyTree();
  if (options_.saveDirectoryInfo && !brokenOff && listener_) listener_->DocumentModified();
}

// Turns the refused item into a file of its parent or marks it as inaccessible, then lists the
// engine's current folder if that one is shown and needs it. Host items are left alone.
void CFolderModel::LinkIsNotFolder(std::string_view path) {
  const NodeId item = tree_.FindByPath(path, false).item;
  if (item == kNoNode || tree_.IsRootLevel(item)) return;
  const NodeId parent = tree_.Item(item)->parent;
  // A copy, because the item may be gone by the time the question is answered.
  const std::string name = tree_.Item(item)->text;
  // A link that was refused gets kImageInaccessible below, so the question isn't asked again until
  // DeriveImage gives the item its link picture back.
  const bool looksLikeLink = tree_.Item(item)->record && tree_.Item(item)->image == kImageLink;
  // The question runs a modal loop in which engine reports may change the tree, so the
  // items are looked up again by id afterwards.
  const bool makeFile = looksLikeLink && prompter_.AskYesNo(LinkQuestion(name));
  if (!tree_.Contains(item) || !tree_.Contains(parent)) return;

  if (makeFile) {
    const FolderNode& link = *tree_.RecordIfAny(item);
    // The info and the line are copied out of the link's record, which DeleteSubtree destroys.
    FileNode file{name, std::string(), 0, link.info, link.rawLine};
    CFolderFiles& files = tree_.RecordOf(parent).files;
    files.insert(files.begin(), std::move(file));
    nameToSelect_ = name;
    const bool parentShown = parent == shown_;
    tree_.DeleteSubtree(item, true);
    ForgetDeleted();
    if (parentShown) {
      FillRows();
    } else {
      ShowFolder(parent, true);
    }
    // For a host item as parent, ShowFolder turns to its first folder and may return early,
    // leaving the name to be selected in some later fill.
    if (shown_ != parent) nameToSelect_.reset();
  } else {
    if (parent == shown_) {
      if (const auto row = files_.IndexOf(name)) files_.SetImage(*row, kImageInaccessible);
      NotifyFiles();
    }
    tree_.SetImages(item, kImageInaccessible, kImageInaccessibleSelected);
    if (item == shown_) {
      refusedShown_ = item;
      messagePane_ = kInaccessibleFolderText;
      if (listener_) listener_->MessagePaneChanged();
    }
  }
  NotifyTree();

  const std::optional<std::string> current = engine_.CurrentFolder();
  if (!current) return;
  const NodeId currentItem = tree_.FindByPath(*current, true).item;
  const FolderNode* record = tree_.RecordIfAny(currentItem);
  // This request goes out at once, without the timer. NeedsListing is false for a null record, so
  // `record` can be used below.
  if (currentItem != kNoNode && currentItem == shown_ && NeedsListing(record)) {
    ListingContext* context = nullptr;
    if (record->IsLink()) {
      context = contexts_.TakeListing(currentItem);
      if (!context) return;
    }
    listingRequested_ = true;
    engine_.ListFolder(std::nullopt, context);
  }
}

// The outcome plays no part: the context is released after a failed command too.
void CFolderModel::CommandDone(bool /*failed*/, const RequestContext* cookie) { contexts_.Release(cookie); }

// Nothing refers to the old tree after Clear, and no folder is shown until ShowFolder is called.
// The tree stays as LoadFolderTree left it, whatever the result says.
TreeLoadResult CFolderModel::LoadTree(std::string_view data, std::size_t& offset) {
  Clear();
  TreeLoadResult result = LoadFolderTree(data, offset, tree_);
  NotifyTree();
  return result;
}

// The tree is checked first because the later checks follow its links.
bool CFolderModel::IsConsistent(std::string* why) const {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (!tree_.IsConsistent(why)) return false;
  if (shown_ != kNoNode && !tree_.Contains(shown_)) return fail("the shown folder is gone");
  if (sink_.Target() != kNoNode && !tree_.Contains(sink_.Target())) return fail("the listed folder is gone");
  if (pendingSelection_ != kNoNode && !tree_.Contains(pendingSelection_)) {
    return fail("the pending selection names a deleted folder");
  }
  const TreeItem* shown = tree_.Item(shown_);
  if (!shown) {
    if (!files_.Rows().empty()) return fail("rows are shown without a folder");
    return true;
  }
  std::size_t folderRows = 0;
  for (const FileRow& row : files_.Rows()) {
    if (!row.IsFolder()) continue;
    ++folderRows;
    const TreeItem* child = tree_.Item(row.folder);
    if (!child || child->parent != shown_) return fail("row '" + row.name + "' is no subfolder of the shown folder");
  }
  // While the shown folder's listing arrives, the counts may differ. At other times 3 subfolders
  // and 5 files need exactly 8 rows, 3 of them folder rows.
  const bool streaming = listingActive_ && sink_.Target() == shown_;
  const std::size_t fileCount = shown->record ? shown->record->files.size() : 0;
  if (!streaming && (folderRows != shown->children.size() || files_.Rows().size() - folderRows != fileCount)) {
    return fail("the rows do not match the shown folder");
  }
  return true;
}
