/*
 * Turns the engine's requests for an SFTP site into groups of commands and hands them to the
 * engine's queue; these methods only build and queue, the commands do the work later. A
 * GroupBuilder collects each group in the order its commands are to run, usually a folder change,
 * the work itself, then a folder report and a listing. Every command gets a reference to the
 * CSftpRequests object, which owns the single SSH session they share. NewSession replaces that
 * session and DropSession or Reset ends it, so no pointer to it may be kept across those calls.
 */
#include "ftp/engine/sftp/SftpRequests.h"

#include "framework/text/PathHelpers.h"
#include "ftp/engine/session/FolderHooks.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/sftp/SftpFolderCommands.h"
#include "ftp/engine/sftp/SftpLoginCommand.h"
#include "ftp/engine/sftp/SftpTransferCommands.h"
#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "platform/ssh/SshSession.h"

#include <algorithm>
#include <filesystem>
#include <regex>

namespace {

using Group = std::vector<std::unique_ptr<CFtpCommand>>;
using Action = CSftpItemsCommand::Action;

// Positions of the non-null entries in ascending order: a list of a, null, c gives 0 and 2.
// Callers can use Get(i) on these without a null check.
std::vector<size_t> FilledIndices(const CNameList& list) {
  std::vector<size_t> indices;
  for (size_t i = 0; i < list.Size(); ++i) {
    if (list.Get(i) != nullptr) indices.push_back(i);
  }
  return indices;
}

}  // namespace

void CSftpRequests::Install(CFtpEngine& engine) { engine.SetOtherProtocol(std::make_unique<CSftpRequests>()); }

// Constructor and destructor are defined here because the header only forward-declares SshSession,
// and the unique_ptr needs the complete type to delete it.
CSftpRequests::CSftpRequests() = default;
CSftpRequests::~CSftpRequests() = default;

bool CSftpRequests::Serves(const SiteSettings& site) const { return site.tlsMode == TlsMode::Sftp; }

void CSftpRequests::Reset() { DropSession(); }

// The new session is built before the assignment destroys the former one. The returned reference
// holds until the next NewSession, DropSession or Reset.
platform::SshSession& CSftpRequests::NewSession() {
  session_ = std::make_unique<platform::SshSession>();
  return *session_;
}

void CSftpRequests::DropSession() { session_.reset(); }

namespace {

// Chains commands into one group; the order of the calls is the order in the group. Queue moves
// the commands out, so it must be the last call on a builder.
class GroupBuilder {
 public:
  GroupBuilder(CFtpEngine& engine, CSftpRequests& requests) : engine_(engine), requests_(requests) {}

  // Adds nothing if no folder is given or the engine is already in it. The test is made while the
  // group is built, not when it runs.
  GroupBuilder& EnterUnlessCurrent(const std::optional<std::string>& folder) {
    if (folder && !engine_.IsCurrentFolder(*folder)) Enter(*folder);
    return *this;
  }
  GroupBuilder& Enter(const std::string& folder, int32_t cookie = kNoCookie) {
    // The hooks hear of the folder at building time, before the command is even queued.
    if (CFolderHooks* hooks = engine_.FolderHooks()) hooks->FolderAboutToBeEntered(folder);
    return Add(std::make_unique<CSftpCwdCommand>(engine_, requests_, folder, cookie));
  }
  GroupBuilder& Report(bool notify) { return Add(std::make_unique<CSftpPwdCommand>(engine_, requests_, notify)); }
  GroupBuilder& List(int32_t cookie) { return Add(std::make_unique<CSftpListCommand>(engine_, requests_, cookie)); }
  // The mode matters to ChangeMode alone; the other actions leave it at 0.
  GroupBuilder& Items(Action action, const CNameList& names, uint32_t mode = 0, int32_t cookie = kNoCookie) {
    return Add(std::make_unique<CSftpItemsCommand>(engine_, requests_, action, names, mode, cookie));
  }
  GroupBuilder& Add(std::unique_ptr<CFtpCommand> command) {
    group_.push_back(std::move(command));
    return *this;
  }
  int Queue(QueueKind kind) { return engine_.QueueGroup(kind, std::move(group_)); }

 private:
  CFtpEngine& engine_;
  CSftpRequests& requests_;
  Group group_;
};

}  // namespace

int CSftpRequests::OpenSite(CFtpEngine& engine, bool withFolderQuery, int32_t cookie) {
  GroupBuilder group(engine, *this);
  // Login goes first in the group, as the folder change and the report after it need the session
  // it opens.
  group.Add(std::make_unique<CSftpLoginCommand>(engine, *this));
  const SiteSettings* site = engine.Owner() != nullptr ? engine.Owner()->GetSite() : nullptr;
  if (site != nullptr && !site->initialFolder.empty()) group.Enter(site->initialFolder, cookie);
  if (withFolderQuery) group.Report(true);
  return group.Queue(QueueKind::Exclusive);
}

int CSftpRequests::Disconnect(CFtpEngine& engine, bool exclusive) {
  // With no connection nothing is queued, yet the result is 1, because 0 is what Store reads as a
  // group that was not queued.
  if (!engine.IsConnected()) return 1;
  return GroupBuilder(engine, *this)
      .Add(std::make_unique<CSftpQuitCommand>(engine, *this))
      .Queue(exclusive ? QueueKind::Exclusive : QueueKind::Keep);
}

int CSftpRequests::ListFolder(CFtpEngine& engine, const std::optional<std::string>& folder, int32_t cookie) {
  GroupBuilder group(engine, *this);
  // Without a folder the current one is listed, with no folder change and no report.
  if (folder) group.Enter(*folder).Report(true);
  return group.List(cookie).Queue(QueueKind::Navigation);
}

int CSftpRequests::ChangeFolder(CFtpEngine& engine, const std::string& folder) {
  return GroupBuilder(engine, *this).Enter(folder).Report(true).Queue(QueueKind::Navigation);
}

int CSftpRequests::MakeFolders(CFtpEngine& engine, const CNameList& names, const std::optional<std::string>& folder,
                               bool refresh, int32_t cookie) {
  GroupBuilder group(engine, *this);
  group.EnterUnlessCurrent(folder).Items(Action::MakeFolder, names);
  // The report notifies only if the caller passed a cookie; the listing then carries that cookie.
  if (refresh) group.Report(cookie != kNoCookie).List(cookie);
  return group.Queue(QueueKind::Keep);
}

int CSftpRequests::Delete(CFtpEngine& engine, const CNameList& names, const std::optional<std::string>& folder,
                          bool refresh, int32_t cookie) {
  GroupBuilder group(engine, *this);
  group.EnterUnlessCurrent(folder).Items(Action::Delete, names);
  if (refresh) group.List(cookie);
  return group.Queue(QueueKind::Keep);
}

int CSftpRequests::RemoveFolders(CFtpEngine& engine, const CNameList& names, const std::optional<std::string>& folder,
                                 bool refresh, int32_t cookie) {
  GroupBuilder group(engine, *this);
  group.Items(Action::RemoveFolder, names);
  if (folder && !engine.IsCurrentFolder(*folder)) group.Enter(*folder).Report(true);
  if (refresh) group.List(cookie);
  return group.Queue(QueueKind::Keep);
}

int CSftpRequests::SiteCommand(CFtpEngine& engine, const std::string& text, int32_t cookie) {
  // The permissions command the item properties send is SFTP's own; other SITE commands
  // have no counterpart.
  static const std::regex kChangeMode(R"(^CHMOD ([0-7]{3,4}) (.+)$)", std::regex::icase);
  std::smatch match;
  GroupBuilder group(engine, *this);
  // "chmod 755 my file" matches in either case: the mode is read as octal, so 755 becomes 493
  // decimal, and the name is all the rest, "my file", spaces included. A digit 8 or 9 makes the
  // match fail and leads to the unavailable command.
  if (std::regex_match(text, match, kChangeMode)) {
    const uint32_t mode = static_cast<uint32_t>(std::stoul(match[1].str(), nullptr, 8));
    group.Items(Action::ChangeMode, CNameList::Of({match[2].str()}), mode, cookie);
  } else {
    group.Add(std::make_unique<CSftpUnavailableCommand>(engine, *this, "SITE commands are not available over SFTP",
                                                        cookie));
  }
  return group.Queue(QueueKind::Keep);
}

int CSftpRequests::Retrieve(CFtpEngine& engine, transfer::RetrieveRequest& request) {
  // Sized before remoteNames is moved from below, since the transfer command marks itself broken
  // when the two lists differ in length.
  CNameList local = request.localNames ? std::move(*request.localNames) : CNameList(request.remoteNames.Size());
  return GroupBuilder(engine, *this)
      .Add(std::make_unique<CSftpRetrieveCommand>(engine, *this, std::move(request.remoteNames), std::move(local),
                                                  request.cookie, request.noPrompts, request.prompter))
      .Queue(QueueKind::Keep);
}

int CSftpRequests::Store(CFtpEngine& engine, const CNameList& localPaths, const std::optional<std::string>& folder,
                         bool refresh, int32_t cookie) {
  CNameList local;
  CNameList remote;
  // Null entries are left out of both lists, so local and remote names stay paired by index. The
  // remote name is the last part of the local path.
  for (size_t i : FilledIndices(localPaths)) {
    const std::string& path = localPaths.Get(i)->name;
    local.Append(path);
    remote.Append(SplitFolderAndName(path).name);
  }
  GroupBuilder group(engine, *this);
  group.EnterUnlessCurrent(folder).Add(
      std::make_unique<CSftpStoreCommand>(engine, *this, std::move(local), std::move(remote), cookie));
  if (refresh) group.Report(cookie != kNoCookie).List(cookie);
  const int queued = group.Queue(QueueKind::Keep);
  // The follow-up report is a group of its own, queued only if the first was accepted; the caller
  // gets the result of the first.
  if (queued == 0) return 0;
  GroupBuilder(engine, *this).Report(true).Queue(QueueKind::Keep);
  return queued;
}

int CSftpRequests::StoreAs(CFtpEngine& engine, const std::string& localPath, const std::string& remotePath,
                           int32_t cookie) {
  return GroupBuilder(engine, *this)
      .Add(std::make_unique<CSftpStoreCommand>(engine, *this, CNameList::Of({localPath}), CNameList::Of({remotePath}),
                                               cookie))
      .Queue(QueueKind::Keep);
}

int CSftpRequests::StoreFolders(CFtpEngine& engine, const CNameList& localFolders,
                                const std::optional<std::string>& folder, bool refresh, int32_t cookie) {
  CNameList folderNames;
  CNameList local;
  CNameList remote;
  for (size_t i : FilledIndices(localFolders)) {
    // Trailing slashes are cut so that "/a/docs/" yields the name docs; the size test keeps a lone
    // "/" from becoming empty.
    std::string localFolder = localFolders.Get(i)->name;
    while (localFolder.size() > 1 && localFolder.back() == '/') localFolder.pop_back();
    const std::string folderName = SplitFolderAndName(localFolder).name;
    folderNames.Append(folderName);
    std::error_code error;
    std::vector<std::string> files;
    // The plain files of the folder itself, as for FTP: no links, pipes or devices.
    for (const auto& entry : std::filesystem::directory_iterator(localFolder, error)) {
      if (std::filesystem::is_regular_file(entry.symlink_status(error))) files.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order; sorting makes the sending order predictable.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      // For "/a/docs" holding x.txt the pair is "/a/docs/x.txt" and "docs/x.txt", relative to the
      // folder entered below. Subfolders are not descended into.
      local.Append(JoinPath(localFolder, file));
      remote.Append(folderName + "/" + file);
    }
  }
  GroupBuilder group(engine, *this);
  // The folders must exist before the store command writes files into them, so this comes first in
  // the group.
  group.EnterUnlessCurrent(folder).Items(Action::MakeFolderIfMissing, folderNames);
  // A store command with empty lists would mark itself broken; folders without plain files are
  // just created.
  if (local.Size() > 0) {
    group.Add(std::make_unique<CSftpStoreCommand>(engine, *this, std::move(local), std::move(remote), cookie));
  }
  if (refresh) group.Report(cookie != kNoCookie).List(cookie);
  return group.Queue(QueueKind::Keep);
}
