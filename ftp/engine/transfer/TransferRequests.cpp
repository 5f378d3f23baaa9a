/*
 * Turns each transfer request into a group of FTP commands and queues that group on the engine.
 * When the engine works with another protocol, the request goes to that protocol's request set and
 * no group is built here. Otherwise local and remote names are gathered in two lists paired by
 * index, and the commands are pushed in the order they depend on each other: change folder, make
 * folders, transfer, then refresh. Type and download folder fall back to the site's settings when
 * the engine has an owner with a site.
 */
#include "ftp/engine/transfer/TransferRequests.h"

#include "framework/text/PathHelpers.h"
#include "framework/text/SafeLocalName.h"
#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/session/FolderHooks.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/session/RequestSet.h"
#include "ftp/engine/session/commands/CwdCommand.h"
#include "ftp/engine/session/commands/MkdCommand.h"
#include "ftp/engine/session/commands/PwdCommand.h"
#include "ftp/engine/transfer/ListCommand.h"
#include "ftp/engine/transfer/RetrCommand.h"
#include "ftp/engine/transfer/StorCommand.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace transfer {
namespace {

using Group = std::vector<std::unique_ptr<CFtpCommand>>;

// Any value other than 0 or 1, not just kSiteDefaultType, takes the site's type. Without an owner
// or a site the result is binary.
TransferType ResolveType(const CFtpEngine& engine, int type) {
  if (type == 0) return TransferType::Ascii;
  if (type == 1) return TransferType::Binary;
  const SiteSettings* site = engine.Owner() != nullptr ? engine.Owner()->GetSite() : nullptr;
  return site != nullptr ? site->transferType : TransferType::Binary;
}

// No folder means staying where the session is. The hooks hear of the folder while the group is
// being built, before the command is queued, so they cannot take the call as proof that the server
// accepted the change.
void AddCwdUnlessCurrent(CFtpEngine& engine, const std::optional<std::string>& folder, Group& group) {
  if (!folder || engine.IsCurrentFolder(*folder)) return;
  if (CFolderHooks* hooks = engine.FolderHooks()) hooks->FolderAboutToBeEntered(*folder);
  group.push_back(std::make_unique<CCwdCommand>(engine, *folder, kNoCookie));
}

// PWD goes ahead of LIST, so the folder is asked for before its listing arrives.
void AddRefresh(CFtpEngine& engine, int32_t cookie, Group& group) {
  group.push_back(std::make_unique<CPwdCommand>(engine, cookie != kNoCookie, std::nullopt));
  group.push_back(std::make_unique<CListCommand>(engine, cookie));
}

// A list may have empty slots, for which Get returns null. With entries in slots 0 and 2 of three,
// the result is {0, 2}.
std::vector<size_t> FilledIndices(const CNameList& list) {
  std::vector<size_t> indices;
  for (size_t i = 0; i < list.Size(); ++i) {
    if (list.Get(i) != nullptr) indices.push_back(i);
  }
  return indices;
}

}  // namespace

void InstallListCommand(CFtpEngine& engine) { engine.SetListCommandMaker(&CListCommand::Make); }

// The folder is joined only to the name SafeLocalName returned, never to the raw name from the
// server.
std::optional<std::string> DownloadPathFor(const std::string& remoteName, const std::string& downloadFolder) {
  const auto name = SafeLocalName(remoteName);
  if (!name) return std::nullopt;
  return downloadFolder.empty() ? *name : JoinPath(downloadFolder, *name);
}

// The request is taken by value because its name lists are moved on into the command or the other
// protocol's request.
int Retrieve(CFtpEngine& engine, RetrieveRequest request) {
  const SiteSettings* site = engine.Owner() != nullptr ? engine.Owner()->GetSite() : nullptr;
  const std::string downloadFolder = site != nullptr ? site->downloadFolder : std::string();
  // Sized like the remote list, so that slot i of both lists means the same file even where slots
  // are empty.
  CNameList local(request.remoteNames.Size());
  for (size_t i = 0; i < request.remoteNames.Size(); ++i) {
    const CNameList::Entry* remote = request.remoteNames.Get(i);
    const CNameList::Entry* given = request.localNames ? request.localNames->Get(i) : nullptr;
    if (given != nullptr) {
      // The attached data must travel with the name: it can carry the listed size of the file.
      local.Store(i, given->name, given->attached);
    } else if (remote != nullptr) {
      // An empty local name makes the command skip the file with an error line.
      local.Store(i, DownloadPathFor(remote->name, downloadFolder).value_or(std::string()));
    }
  }
  // The hand-over comes after the loop, so the other protocol also receives finished local paths
  // and need not know the download folder rule.
  if (CRequestSet* other = engine.OtherProtocol()) {
    request.localNames = std::move(local);
    return other->Retrieve(engine, request);
  }
  Group group;
  group.push_back(std::make_unique<CRetrCommand>(engine, std::move(request.remoteNames), std::move(local),
                                                 request.cookie, ResolveType(engine, request.type),
                                                 request.noPrompts, request.prompter, request.imageFeed));
  return engine.QueueGroup(QueueKind::Keep, std::move(group));
}

int Store(CFtpEngine& engine, const CNameList& localPaths, const std::optional<std::string>& folder,
          bool refresh, int32_t cookie, int type) {
  if (CRequestSet* other = engine.OtherProtocol()) return other->Store(engine, localPaths, folder, refresh, cookie);
  CNameList local;
  CNameList remote;
  // Appending to both lists closes gaps but keeps the pairs: filled slots 0 and 2 of localPaths
  // become index 0 and 1 in both.
  for (size_t i : FilledIndices(localPaths)) {
    const std::string& path = localPaths.Get(i)->name;
    local.Append(path);
    remote.Append(SplitFolderAndName(path).name);
  }
  Group group;
  // Must come before the send, because the remote names are bare and land in whatever folder is
  // current.
  AddCwdUnlessCurrent(engine, folder, group);
  group.push_back(std::make_unique<CStorCommand>(engine, std::move(local), std::move(remote), cookie,
                                                 ResolveType(engine, type)));
  if (refresh) AddRefresh(engine, cookie, group);
  const int queued = engine.QueueGroup(QueueKind::Keep, std::move(group));
  // The closing PWD is queued as a group of its own, and only if the transfer was queued. The
  // caller gets the result of the first group.
  if (queued == 0) return 0;
  Group after;
  after.push_back(std::make_unique<CPwdCommand>(engine, true, std::nullopt));
  engine.QueueGroup(QueueKind::Keep, std::move(after));
  return queued;
}

int StoreFolders(CFtpEngine& engine, const CNameList& localFolders,
                 const std::optional<std::string>& folder, bool refresh, char separator,
                 int32_t cookie) {
  if (CRequestSet* other = engine.OtherProtocol()) {
    return other->StoreFolders(engine, localFolders, folder, refresh, cookie);
  }
  CNameList folderNames;
  CNameList local;
  CNameList remote;
  for (size_t i : FilledIndices(localFolders)) {
    // A copy, since trailing slashes are cut off; the size check below leaves a lone "/" as it is.
    std::string localFolder = localFolders.Get(i)->name;
    // "photos/" names the folder "photos", not one without a name.
    while (localFolder.size() > 1 && localFolder.back() == '/') localFolder.pop_back();
    const std::string folderName = SplitFolderAndName(localFolder).name;
    folderNames.Append(folderName);
    // With an error code, a folder that cannot be opened gives an empty walk rather than an
    // exception. Its name is already in folderNames, so it is still created remotely.
    std::error_code error;
    std::vector<std::string> files;
    // Only the plain files of the folder itself: a link is not followed out of the folder
    // the user chose, and a pipe or device would hang the send.
    for (const auto& entry : std::filesystem::directory_iterator(localFolder, error)) {
      if (std::filesystem::is_regular_file(entry.symlink_status(error))) files.push_back(entry.path().filename().string());
    }
    // The directory walk has no defined order; sorting makes the sending order predictable.
    std::sort(files.begin(), files.end());
    // Avoids a doubled separator. Folder "photos", separator '/' and file "a.jpg" give
    // "photos/a.jpg".
    const bool endsWithSeparator = !folderName.empty() && folderName.back() == separator;
    for (const std::string& file : files) {
      local.Append(JoinPath(localFolder, file));
      remote.Append(folderName + (endsWithSeparator ? "" : std::string(1, separator)) + file);
    }
  }
  Group group;
  AddCwdUnlessCurrent(engine, folder, group);
  // The folders are made after the folder change, as their names are relative, and before the
  // send, whose remote paths lie inside them.
  group.push_back(std::make_unique<CMkdCommand>(engine, folderNames));
  // Folders without plain files are still created; only the send is left out.
  if (local.Size() > 0) {
    group.push_back(std::make_unique<CStorCommand>(engine, std::move(local), std::move(remote), cookie,
                                                   TransferType::Binary));
  }
  if (refresh) AddRefresh(engine, cookie, group);
  return engine.QueueGroup(QueueKind::Keep, std::move(group));
}

}  // namespace transfer
