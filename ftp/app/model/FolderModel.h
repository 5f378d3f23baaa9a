#pragma once
// The remote site as the client shows it: the folder tree with each folder's files, the
// folder shown in the file list, and the decisions that go with them — when selecting a
// folder asks the server for a listing and when it only changes to the folder, how a
// listing is merged, what a refresh throws away, and what the site file keeps.

#include "ftp/app/model/FileList.h"
#include "ftp/app/model/FolderTree.h"
#include "ftp/app/model/ListingMerge.h"
#include "ftp/app/model/ModelPorts.h"
#include "ftp/app/model/RequestContexts.h"
#include "ftp/app/model/TreeArchive.h"
#include "ftp/engine/listing/ListParserFactory.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct FolderModelOptions {
  bool autoRefreshDirty = false;   // list folders restored from the site file again
  bool saveDirectoryInfo = false;  // listings make the site file modified
  std::chrono::milliseconds keyboardSelectDelay{500};
};

// Flags of a listing batch.
inline constexpr int kListingFirstBatch = 0x1;
inline constexpr int kListingLastBatch = 0x4;
// With the first batch: the listing is in MLSD's machine format, whatever the host type.
inline constexpr int kListingMachineBatch = 0x8;
// With the last batch: the listing broke off. Its rows stay in view, its unfinished last
// line is dropped, and the folder is not taken as listed (nor saved as known).
inline constexpr int kListingBrokenBatch = 0x10;

inline constexpr char kInaccessibleFolderText[] = "This directory is inaccessible.";

// Lengths of the path buffers the model's callers use.
inline constexpr std::size_t kSelectionPathLength = 200;
inline constexpr std::size_t kHostTextLength = 50;

class CFolderModel {
 public:
  CFolderModel(CFolderEnginePort& engine, COneShotTimer& timer, CFolderPrompter& prompter,
               std::unique_ptr<CListParser> parser);
  ~CFolderModel();
  CFolderModel(const CFolderModel&) = delete;
  CFolderModel& operator=(const CFolderModel&) = delete;

  void SetListener(CFolderModelListener* listener) { listener_ = listener; }
  void SetOptions(const FolderModelOptions& options) { options_ = options; }
  const FolderModelOptions& Options() const { return options_; }

  CListParser& Parser() { return *parser_; }
  // A new parser for the host type, which also brings its path separator.
  void SetHostType(HostType type);

  const CFolderTree& Tree() const { return tree_; }
  CFileList& Files() { return files_; }
  const CFileList& Files() const { return files_; }
  NodeId ShownFolder() const { return shown_; }
  const std::optional<std::string>& MessagePane() const { return messagePane_; }
  CRequestContexts& Contexts() { return contexts_; }
  bool ListingRequested() const { return listingRequested_; }
  // A listing of the shown folder is arriving: its rows are not all there yet.
  bool ShownFolderStreaming() const { return listingActive_ && shown_ != kNoNode && sink_.Target() == shown_; }

  // Before connecting: an empty tree and list, and no listing asked for yet.
  void ClearForConnect();
  // Closing or resetting the site: everything goes, without asking for listings.
  void Clear();
  // Connecting again over the tree that is shown (a reopened site file, a reconnection):
  // the tree stays, but no listing has been asked for in the new connection yet.
  void ClearListingRequested() { listingRequested_ = false; }

  // The tree view reports a selection; false when it is refused (the host item while it
  // has a folder below it).
  bool SelectionChanged(NodeId item, bool fromKeyboard);
  // Fills the file list from the model; with `requestListing` the folder is then treated
  // as selected by the user.
  void ShowFolder(NodeId item, bool requestListing);
  void SortList(ListColumn column);
  // Lists the engine's current folder again, dropping the subfolders it had.
  bool Refresh();
  // Removes a folder item and everything below it.
  void DeleteFolder(NodeId item);
  // The listing line of the file or subfolder `name` of `folder`; none when the item or
  // its line is not known.
  std::optional<std::string> ListingLineOf(NodeId folder, std::string_view name, bool isFolder) const;
  // Replaces that line, so that a change the server confirmed shows before the folder is
  // listed again. False when the item is gone.
  bool SetListingLine(NodeId folder, std::string_view name, bool isFolder, std::string line);
  // The file name to select in the list after the next fill.
  void SetNameToSelect(std::string name) { nameToSelect_ = std::move(name); }

  // Reports of the engine.
  void ConnectionChanged(bool loggedIn, std::string_view host);
  void FolderChanged(std::string_view path, bool changePending);
  void ListingData(std::string_view data, int flags, const RequestContext* cookie);
  void LinkIsNotFolder(std::string_view path);
  void CommandDone(bool failed, const RequestContext* cookie);

  void SaveTree(std::string& out) const { SaveFolderTree(tree_, out); }
  TreeLoadResult LoadTree(std::string_view data, std::size_t& offset);

  // Checks that every reference the model holds leads somewhere and that the list shows
  // what the tree holds; on failure says what is wrong in `why`.
  bool IsConsistent(std::string* why = nullptr) const;

 private:
  void RunSelection();
  void ScheduleSelection(NodeId item, bool fromKeyboard);
  void FillRows();
  void UpdateMessagePane();
  void ForgetDeleted();
  bool NeedsListing(const FolderNode* record) const;
  void RequestListing(const std::string& path, NodeId item, const FolderNode& record);
  void EndActiveListing();
  void NotifyTree();
  void NotifyFiles();

  CFolderEnginePort& engine_;
  COneShotTimer& timer_;
  CFolderPrompter& prompter_;
  std::unique_ptr<CListParser> parser_;
  std::unique_ptr<CListParser> machineParser_;
  // The parser of the listing under way: the host type's or the machine format's.
  CListParser* listingParser_ = nullptr;
  CFolderModelListener* listener_ = nullptr;
  FolderModelOptions options_;

  CFolderTree tree_;
  CFileList files_;
  CRequestContexts contexts_;
  NodeId shown_ = kNoNode;
  // The shown folder the server just refused: it stays shown, with its picture and the
  // message, when the server then reports the folder it stayed in.
  NodeId refusedShown_ = kNoNode;
  std::optional<std::string> messagePane_;
  std::optional<std::string> nameToSelect_;
  bool selectionRequestsListing_ = true;
  bool listingRequested_ = false;
  NodeId pendingSelection_ = kNoNode;

  CTreeListingSink sink_;
  bool listingActive_ = false;
};
