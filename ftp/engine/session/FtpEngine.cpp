/*
 * Runs an FTP session by turning requests into groups of commands and feeding them through one
 * queue. A request goes to the other protocol's request set if that serves the owner's site;
 * otherwise it builds its commands and calls QueueGroup, which purges by kind, numbers the group
 * and calls StartNext. Socket events go to the command at the front of waiting_, or to head_ when
 * nothing waits. A finished command comes back through OnCommandFinished, which reports it, drops
 * the rest of its group on failure and starts the next. Code that adds or removes commands must
 * keep pendingGroups_ in step with waiting_.
 */
#include "ftp/engine/session/FtpEngine.h"

#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/session/EngineSocket.h"
#include "ftp/engine/session/FolderHooks.h"
#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/session/RequestSet.h"
#include "ftp/engine/security/CertificateTrust.h"
#include "platform/tls/TlsChannel.h"
#include "ftp/engine/session/commands/CwdCommand.h"
#include "ftp/engine/session/commands/DeleCommand.h"
#include "ftp/engine/session/commands/IdleCommand.h"
#include "ftp/engine/session/commands/MkdCommand.h"
#include "ftp/engine/session/commands/PwdCommand.h"
#include "ftp/engine/session/commands/QuitCommand.h"
#include "ftp/engine/session/commands/RmdCommand.h"
#include "ftp/engine/session/commands/SiteCommand.h"
#include "ftp/engine/session/login/LoginCommand.h"
#include "ftp/engine/session/login/SystCommand.h"
#include "platform/loop/MessageLoop.h"

#include <algorithm>

// Every way into the engine holds one of these. Commands let go of inside a handler are
// destroyed only when the outermost entry returns, so no handler runs on a freed command.
class CFtpEngine::EntryGuard {
 public:
  // Entries nest: when an owner callback calls back into the engine, the depth goes from 1 to 2,
  // and dropping back to 1 destroys nothing.
  explicit EntryGuard(CFtpEngine& engine) : engine_(engine) { ++engine_.entryDepth_; }
  ~EntryGuard() {
    if (--engine_.entryDepth_ == 0) engine_.DestroyRetired();
  }
  EntryGuard(const EntryGuard&) = delete;
  EntryGuard& operator=(const EntryGuard&) = delete;

 private:
  CFtpEngine& engine_;
};

namespace {

bool HasLineBreakOrNul(std::string_view text) {
  // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
  // would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A piece may end the line with "\r\n"; anywhere else CR, LF and NUL would let an argument
// smuggle in a command of its own.
bool IsSendablePiece(std::string_view text) {
  // Just one closing pair is taken off: "PWD\r\n" is checked as "PWD" and passes, while
  // "PWD\r\n\r\n" still holds a pair and fails, as does a piece ending in a lone "\n". Empty text
  // passes.
  if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
  return !HasLineBreakOrNul(text);
}

}  // namespace

// The idle command gives Head() and RouteTarget() something to return before any request has run.
CFtpEngine::CFtpEngine() : head_(std::make_unique<CIdleCommand>(*this)) {}

CFtpEngine::~CFtpEngine() {
  // Holding the depth up keeps the retired commands alive until Reset has finished. They are then
  // destroyed explicitly here, while the members they may still reach through their engine
  // reference exist.
  ++entryDepth_;
  Reset(false);
  --entryDepth_;
  DestroyRetired();
}

// A null sink is swapped for the built-in one, so sink_ is never null and the logging code uses it
// without a check. The engine does not own the sink, which has to outlive its use here.
void CFtpEngine::SetLogSink(CLogSink* sink) { sink_ = sink != nullptr ? sink : &nullSink_; }
void CFtpEngine::SetOwner(CEngineOwner* owner) { owner_ = owner; }
void CFtpEngine::SetCertificatePrompter(CCertificatePrompter* prompter) { certificatePrompter_ = prompter; }

void CFtpEngine::SetPrompter(CLoginPrompter* prompter) { prompter_ = prompter; }
void CFtpEngine::SetFolderHooks(CFolderHooks* hooks) { folderHooks_ = hooks; }
void CFtpEngine::SetListCommandMaker(ListCommandMaker maker) { listCommandMaker_ = std::move(maker); }
void CFtpEngine::SetOtherProtocol(std::unique_ptr<CRequestSet> requests) { otherProtocol_ = std::move(requests); }

CRequestSet* CFtpEngine::OtherProtocol() const {
  // The site is looked up anew for each request, so the choice of protocol follows whatever site
  // the owner reports at that moment. Without an owner or a site the answer is null and the
  // request runs as FTP.
  const SiteSettings* site = owner_ != nullptr ? owner_->GetSite() : nullptr;
  return otherProtocol_ && site != nullptr && otherProtocol_->Serves(*site) ? otherProtocol_.get() : nullptr;
}

CFtpCommand* CFtpEngine::Current() const { return waiting_.empty() ? nullptr : waiting_.front().get(); }
CFtpCommand* CFtpEngine::Head() const { return head_.get(); }

// Out of line: inlined into the folder commands, the move of an empty folder makes GCC 12
// with sanitizers warn about an uninitialised string that is never read.
void CFtpEngine::SetCurrentFolder(std::optional<std::string> folder) { currentFolder_ = std::move(folder); }

bool CFtpEngine::IsCurrentFolder(const std::string& folder) const {
  // An unknown folder matches nothing, so callers then send a CWD. The comparison is by exact
  // text: "/pub" and "/pub/" count as different folders.
  return currentFolder_.has_value() && *currentFolder_ == folder;
}

std::unique_ptr<CFtpCommand> CFtpEngine::MakeCwd(const std::string& folder, int32_t cookie) {
  // The hook is told when the command is made, not when it is sent, so it also hears of folders
  // whose group is refused or cancelled afterwards.
  if (folderHooks_ != nullptr) folderHooks_->FolderAboutToBeEntered(folder);
  return std::make_unique<CCwdCommand>(*this, folder, cookie);
}

// ---- Requests ----

int CFtpEngine::OpenSite(bool withSystemQuery, bool withFolderQuery, int32_t cookie) {
  EntryGuard guard(*this);
  if (CRequestSet* other = OtherProtocol()) return other->OpenSite(*this, withFolderQuery, cookie);
  // The order matters: the login opens the session that the others need, and PWD comes after the
  // CWD so that it asks about the folder the session ended up in. As one group, they all stop if
  // the login fails.
  std::vector<std::unique_ptr<CFtpCommand>> group;
  group.push_back(std::make_unique<CLoginCommand>(*this));
  if (withSystemQuery) group.push_back(std::make_unique<CSystCommand>(*this));
  const SiteSettings* site = owner_ != nullptr ? owner_->GetSite() : nullptr;
  if (site != nullptr && !site->initialFolder.empty()) group.push_back(MakeCwd(site->initialFolder, cookie));
  if (withFolderQuery) group.push_back(std::make_unique<CPwdCommand>(*this, true, std::nullopt));
  return QueueGroup(QueueKind::Exclusive, std::move(group));
}

int CFtpEngine::Disconnect(bool exclusive) {
  EntryGuard guard(*this);
  if (CRequestSet* other = OtherProtocol()) return other->Disconnect(*this, exclusive);
  // With no session to end, the request returns 1 although nothing is queued, so a nonzero result
  // here does not mean that a QUIT is on its way.
  if (!connected_) return 1;
  std::vector<std::unique_ptr<CFtpCommand>> group;
  group.push_back(std::make_unique<CQuitCommand>(*this));
  return QueueGroup(exclusive ? QueueKind::Exclusive : QueueKind::Keep, std::move(group));
}

int CFtpEngine::ListFolder(const std::optional<std::string>& folder, int32_t cookie) {
  EntryGuard guard(*this);
  if (CRequestSet* other = OtherProtocol()) return other->ListFolder(*this, folder, cookie);
  // Tested before QueueGroup is reached, so a request that cannot be served does not purge the
  // navigation already waiting.
  if (!listCommandMaker_) return 0;
  std::vector<std::unique_ptr<CFtpCommand>> group;
  if (folder) {
    // CWD and PWD carry no cookie; the listing at the end does. If the CWD fails, DropFailedGroup
    // finds the cookie on the waiting listing and reports the failure, so the caller hears one
    // result either way.
    group.push_back(MakeCwd(*folder, kNoCookie));
    group.push_back(std::make_unique<CPwdCommand>(*this, true, *folder));
  }
  group.push_back(listCommandMaker_(*this, cookie));
  return QueueGroup(QueueKind::Navigation, std::move(group));
}

int CFtpEngine::ChangeFolder(const std::optional<std::string>& folder) {
  EntryGuard guard(*this);
  if (CRequestSet* other = OtherProtocol()) return folder ? other->ChangeFolder(*this, *folder) : 0;
  if (!folder) return 0;
  std::vector<std::unique_ptr<CFtpCommand>> group;
  group.push_back(MakeCwd(*folder, kNoCookie));
  group.push_back(std::make_unique<CPwdCommand>(*this, true, *folder));
  return QueueGroup(QueueKind::Navigation, std::move(group));
}

int CFtpEngine::MakeFolders(const CNameList& names, const std::optional<std::string>& folder,
                            bool refresh, int32_t cookie) {
  EntryGuard guard(*this);
  if (CRequestSet* other = OtherProtocol()) return other->MakeFolders(*this, names, folder, refresh, cookie);
  if (refresh && !listCommandMaker_) return 0;
  std::vector<std::unique_ptr<CFtpCommand>> group;
  // The CWD is left out when the session is already in that folder. The check uses the folder
  // known now, not the one that groups still waiting may change to before this one runs.
  if (folder && !IsCurrentFolder(*folder)) group.push_back(MakeCwd(*folder, kNoCookie));
  // Without a listing after it, the command itself tells how it ended.
  group.push_back(std::make_unique<CMkdCommand>(*this, names, refresh ? kNoCookie : cookie));
  if (refresh) {
    group.push_back(std::make_unique<CPwdCommand>(*this, cookie != kNoCookie, std::nullopt));
    group.push_back(listCommandMaker_(*this, cookie));
  }
  return QueueGroup(QueueKind::Keep, std::move(group));
}

int CFtpEngine::MakeFolder(const std::string& name, bool refresh, int32_t cookie) {
  // Without a folder no CWD is queued, so the name is taken relative to whatever folder the
  // session is in when the command runs.
  return MakeFolders(CNameList::Of({name}), std::nullopt, refresh, cookie);
}

int CFtpEngine::Delete(const CNameList& names, const std::optional<std::string>& folder, bool refresh,
                       int32_t cookie) {
  EntryGuard guard(*this);
  if (CRequestSet* other = OtherProtocol()) return other->Delete(*this, names, folder, refresh, cookie);
  if (refresh && !listCommandMaker_) return 0;
  std::vector<std::unique_ptr<CFtpCommand>> group;
  if (folder && !IsCurrentFolder(*folder)) group.push_back(MakeCwd(*folder, kNoCookie));
  // The cookie goes on the last command of the group: on the listing when refreshing, otherwise on
  // the delete itself. Putting it on both would report the request twice.
  group.push_back(std::make_unique<CDeleCommand>(*this, names, refresh ? kNoCookie : cookie));
  if (refresh) group.push_back(listCommandMaker_(*this, cookie));
  return QueueGroup(QueueKind::Keep, std::move(group));
}

int CFtpEngine::RemoveFolders(const CNameList& names, const std::optional<std::string>& folder,
                              bool refresh, int32_t cookie) {
  EntryGuard guard(*this);
  if (CRequestSet* other = OtherProtocol()) return other->RemoveFolders(*this, names, folder, refresh, cookie);
  if (refresh && !listCommandMaker_) return 0;
  std::vector<std::unique_ptr<CFtpCommand>> group;
  group.push_back(std::make_unique<CRmdCommand>(*this, names, refresh ? kNoCookie : cookie));
  if (folder && !IsCurrentFolder(*folder)) {
    group.push_back(MakeCwd(*folder, kNoCookie));
    group.push_back(std::make_unique<CPwdCommand>(*this, true, *folder));
  }
  if (refresh) group.push_back(listCommandMaker_(*this, cookie));
  return QueueGroup(QueueKind::Keep, std::move(group));
}

int CFtpEngine::SiteCommand(const std::string& text, bool multiReply, int32_t cookie) {
  EntryGuard guard(*this);
  // Only the text and the cookie are handed on; multiReply matters to the FTP command alone.
  if (CRequestSet* other = OtherProtocol()) return other->SiteCommand(*this, text, cookie);
  std::vector<std::unique_ptr<CFtpCommand>> group;
  group.push_back(std::make_unique<CSiteCommand>(*this, text, multiReply, cookie));
  return QueueGroup(QueueKind::Keep, std::move(group));
}

// ---- Queue ----

int CFtpEngine::QueueGroup(QueueKind kind, std::vector<std::unique_ptr<CFtpCommand>> commands) {
  EntryGuard guard(*this);
  // The purge comes before the checks for room and for broken commands. It can free places in a
  // full queue, but it also means that a group refused below has already cancelled the work it was
  // meant to replace.
  PurgeFor(kind);
  // The purge may have ended the running command while nothing was let start; a refused
  // group must not leave the queue waiting for that start.
  const auto refuse = [this] {
    CFtpCommand* current = Current();
    if (current != nullptr && current->State() == CommandState::Queued) current->Start();
    return 0;
  };
  if (pendingGroups_ >= kMaxPendingGroups || commands.empty()) return refuse();
  const bool complete = std::all_of(commands.begin(), commands.end(), [](const auto& command) {
    return command != nullptr && !command->IsBroken();
  });
  if (!complete) {
    // The commands were never queued, so they are detached and retired here; entries that are null
    // are skipped. Neither pendingGroups_ nor the next id has changed at this point.
    for (auto& command : commands) {
      if (command) {
        command->Detach();
        Retire(std::move(command));
      }
    }
    return refuse();
  }
  const int32_t id = nextGroupId_;
  for (auto& command : commands) {
    command->AssignGroup(id, kind);
    waiting_.push_back(std::move(command));
  }
  ++pendingGroups_;
  // Ids run from 0 to 256 and then wrap: after 256 comes 257 % 257 = 0. That is one id more than
  // the 256 groups that may be pending, so a full queue of groups numbered in succession holds no
  // id twice.
  nextGroupId_ = (nextGroupId_ + 1) % kGroupIdModulus;
  return StartNext();
}

void CFtpEngine::PurgeFor(QueueKind kind) {
  // Keep cancels nothing, Navigation cancels the groups of its own kind, and Exclusive cancels
  // every unfinished group whatever its kind.
  if (kind == QueueKind::Keep) return;
  // While groups are cancelled for the new one, nothing else starts: a command would only
  // reach the server to be cancelled at once.
  const bool wasPurging = purging_;
  purging_ = true;
  // A group that outlives its cancel (its running command finishes later by itself) is
  // spared; so the walk ends.
  std::vector<int32_t> spared;
  for (;;) {
    // The search starts from the front again each round, because CancelGroup erases from waiting_
    // and may finish the running command, which would leave an iterator kept from the last round
    // dangling.
    const auto victim = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& command) {
      return !command->IsFinished() && (kind == QueueKind::Exclusive || command->Kind() == kind) &&
             std::find(spared.begin(), spared.end(), command->GroupId()) == spared.end();
    });
    if (victim == waiting_.end()) break;
    const int32_t id = (*victim)->GroupId();
    if (!CancelGroup(id) || IsGroupWaiting(id)) spared.push_back(id);
  }
  // The old value is put back rather than false, so a purge nested inside another, or inside
  // FailEverything, does not let commands start too early.
  purging_ = wasPurging;
}

bool CFtpEngine::IsGroupWaiting(int32_t groupId) const {
  return std::any_of(waiting_.begin(), waiting_.end(), [groupId](const auto& command) {
    return command->GroupId() == groupId && !command->IsFinished();
  });
}

bool CFtpEngine::CancelGroup(int32_t groupId) {
  EntryGuard guard(*this);
  CFtpCommand* current = Current();
  if (current == nullptr) return true;
  // A running command is asked to end by itself, and the queued rest of its group stays for now.
  // When it finishes without success, OnCommandFinished drops that rest through DropFailedGroup.
  if (current->GroupId() == groupId && current->IsRunning()) return current->Cancel();
  bool removed = false;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if ((*it)->GroupId() == groupId && (*it)->State() == CommandState::Queued) {
      (*it)->Detach();
      Retire(std::move(*it));
      it = waiting_.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  // A command of the group that is finishing right now counts the group off itself.
  const bool finishingMember = std::any_of(waiting_.begin(), waiting_.end(), [groupId](const auto& command) {
    return command->GroupId() == groupId;
  });
  // The group is counted off once, and only if this call removed its last command. If nothing
  // matched the id, the count stays as it is and the result is still true, since the group is
  // gone.
  if (removed && !finishingMember) --pendingGroups_;
  return true;
}

void CFtpEngine::DropFailedGroup(int32_t groupId, int32_t reportedCookie) {
  // The commands behind the one that failed never run; a request whose cookie sat on one
  // of them (the LIST after a refused CWD) still hears that it failed.
  std::vector<int32_t> cookies;
  // Cookies are gathered before CancelGroup erases the commands that hold them. Each is kept once,
  // and the one already reported is left out: if a CWD without a cookie fails before a LIST with
  // cookie 7, the owner gets a single CommandDone(true, 7).
  for (const auto& command : waiting_) {
    const int32_t cookie = command->Cookie();
    if (command->GroupId() == groupId && command->State() == CommandState::Queued && IsReportableCookie(cookie) &&
        cookie != reportedCookie && std::find(cookies.begin(), cookies.end(), cookie) == cookies.end()) {
      cookies.push_back(cookie);
    }
  }
  CancelGroup(groupId);
  if (owner_ == nullptr) return;
  for (int32_t cookie : cookies) owner_->CommandDone(true, cookie);
}

void CFtpEngine::CancelLast() {
  EntryGuard guard(*this);
  // The group at the back is the one queued last; if it is also the running one, its command is
  // cancelled instead of being removed.
  if (!waiting_.empty()) CancelGroup(waiting_.back()->GroupId());
}

void CFtpEngine::Reset(bool recreateIdle) {
  EntryGuard guard(*this);
  // The timers and sockets go first, then the commands, each detached so that a late finish is
  // ignored by OnCommandFinished. The features, the security state and the id counter are not
  // touched, so ids go on from where they were.
  if (otherProtocol_) otherProtocol_->Reset();
  watchdog_.Rest();
  stopTimer_.Stop();
  DeleteDataConnection();
  DeleteListeningSocket();
  DeleteControlConnection();
  if (head_) {
    head_->Detach();
    Retire(std::move(head_));
  }
  for (auto& command : waiting_) {
    command->Detach();
    Retire(std::move(command));
  }
  waiting_.clear();
  pendingGroups_ = 0;
  connected_ = false;
  currentFolder_.reset();
  // Without a new idle command head_ stays null, and until a command finishes RouteTarget() can
  // return null when nothing waits.
  if (recreateIdle) head_ = std::make_unique<CIdleCommand>(*this);
}

bool CFtpEngine::IsQueued(int typeId) const {
  // The front of the queue is the current command and does not count as queued, so with fewer than
  // two entries there is nothing to look at.
  if (waiting_.size() < 2) return false;
  return std::any_of(std::next(waiting_.begin()), waiting_.end(),
                     [typeId](const auto& command) { return command->TypeId() == typeId; });
}

bool CFtpEngine::NextIs(int typeId) const {
  return waiting_.size() >= 2 && (*std::next(waiting_.begin()))->TypeId() == typeId;
}

int CFtpEngine::StartNext() {
  EntryGuard guard(*this);
  CFtpCommand* current = Current();
  if (current == nullptr) {
    // With nothing under way the server may stay silent, so the watchdog rests until the next
    // command starts.
    watchdog_.Rest();
    return 0;
  }
  if (current->State() == CommandState::Queued) {
    const SiteSettings* site = owner_ != nullptr ? owner_->GetSite() : nullptr;
    // The limit is read from the site again for each command, so a changed setting takes effect
    // with the next one. Without a site the default of SiteSettings applies, and a negative value
    // becomes 0.
    const int32_t seconds = site != nullptr ? site->idleTimeoutSeconds : SiteSettings{}.idleTimeoutSeconds;
    watchdog_.SetTimeout(std::chrono::seconds(std::max(seconds, 0)));
    watchdog_.Touch();
    current->Start();
    return 1;
  }
  // A front command that is done but not yet completed is completed here; the result is still 0,
  // because this call started nothing.
  if (current->IsDone()) current->Complete();
  return 0;
}

void CFtpEngine::OnCommandFinished(CFtpCommand& command) {
  EntryGuard guard(*this);
  // A finish counts only when it comes from the front of the queue. A command that was detached,
  // or already taken off, is ignored, so it cannot be reported or counted twice.
  if (command.IsDetached() || waiting_.empty() || waiting_.front().get() != &command) return;
  if (owner_ != nullptr && IsReportableCookie(command.Cookie())) {
    owner_->CommandDone(command.State() != CommandState::Succeeded, command.Cookie());
  }
  // The owner may have reset the engine meanwhile.
  if (command.IsDetached() || waiting_.empty() || waiting_.front().get() != &command) return;
  if (head_) {
    head_->Detach();
    Retire(std::move(head_));
  }
  // The finished command moves to head_, where it stays until the next one finishes and takes
  // socket events while nothing waits. The EntryGuard keeps the reference `command` usable below
  // even if a callback retires it.
  head_ = std::move(waiting_.front());
  waiting_.pop_front();
  const int32_t groupId = command.GroupId();
  const bool failed = command.State() != CommandState::Succeeded;
  // The group is counted off here only when this was its last command. If the first of CWD, PWD
  // and LIST fails, the PWD is now in front with the same id, so the count is left to CancelGroup,
  // called from DropFailedGroup.
  if (waiting_.empty() || waiting_.front()->GroupId() != groupId) --pendingGroups_;
  if (failed) DropFailedGroup(groupId, command.Cookie());
  // Without a session the groups behind a failed login cannot run: on a connection the
  // server did not let in they would at best fail with errors that hide the login's.
  if (failed && command.TypeId() == kTypeIdLogin) FailWaitingGroups();
  // During a purge the caller decides what starts next: QueueGroup calls StartNext itself once the
  // new group is in place.
  if (!purging_) StartNext();
}

void CFtpEngine::FailWaitingGroups() {
  EntryGuard guard(*this);
  Queue doomed;
  // Both the queue and the count are emptied before any owner is told, so requests made from a
  // callback are counted from zero and are not swept away by this loop.
  doomed.swap(waiting_);
  pendingGroups_ = 0;
  for (auto& command : doomed) {
    const int32_t cookie = command->Cookie();
    command->Detach();
    Retire(std::move(command));
    // The owner may queue new work from here; it lands in the fresh queue.
    if (owner_ != nullptr && IsReportableCookie(cookie)) owner_->CommandDone(true, cookie);
  }
}

void CFtpEngine::SetConnected(bool connected, const std::string& host, bool lost) {
  EntryGuard guard(*this);
  connected_ = connected;
  if (!connected) {
    currentFolder_.reset();
    ReportStatus(EngineStatus::Disconnected, 1);
  }
  if (lost) {
    sink_->LogCategory(LogCategory::Error);
    // This reports a loss, so it runs before the owner hears of it; a planned disconnect skips the
    // whole block and ends in ConnectionChanged.
    sink_->LogWrite("Connection closed by the server\r\n");
    // Whatever was under way ends now, each command telling its owner (a transfer keeps
    // what arrived for resuming), before the owner decides about reconnecting.
    DeleteControlConnection();
    FailEverything();
    DeleteDataConnection();
    DeleteListeningSocket();
  }
  if (owner_ == nullptr) return;
  if (lost) {
    owner_->ConnectionLost(host);
  } else {
    owner_->ConnectionChanged(connected ? 1 : 0, host);
  }
}

void CFtpEngine::FailEverything() {
  EntryGuard guard(*this);
  watchdog_.Rest();
  stopTimer_.Stop();
  const bool wasPurging = purging_;
  purging_ = true;
  // purging_ is set by now, so when the abandoned command finishes, OnCommandFinished does not
  // start the next one; the waiting groups are then failed in one go.
  if (CFtpCommand* current = Current(); current != nullptr && current->IsRunning()) current->Abandon();
  FailWaitingGroups();
  purging_ = wasPurging;
}

void CFtpEngine::EndSession(EngineNotice::Kind kind, const std::string& why) {
  EntryGuard guard(*this);
  sink_->LogCategory(LogCategory::Error);
  sink_->LogWrite(why + "\r\n");
  if (otherProtocol_) otherProtocol_->Reset();
  // The sockets go before the commands are failed: with control_ null, SendCommand returns false,
  // so a command that tries to send while it is being abandoned reaches no server.
  DeleteDataConnection();
  DeleteListeningSocket();
  DeleteControlConnection();
  FailEverything();
  // A session that was up is ended through SetConnected, which also tells the owner through
  // ConnectionChanged. Otherwise, as with a login under way, only the status is reported. Passing
  // lost as false keeps the failing of commands from running again.
  if (connected_) {
    SetConnected(false, std::string(), false);
  } else {
    currentFolder_.reset();
    ReportStatus(EngineStatus::Disconnected, 1);
  }
  EngineNotice notice;
  notice.kind = kind;
  notice.text = why;
  // The notice goes out last, when the owner has already heard about the failed commands and the
  // closed connection.
  Notify(notice);
}

void CFtpEngine::Notify(const EngineNotice& notice) {
  if (owner_ != nullptr) owner_->SessionNotice(notice);
}

void CFtpEngine::Touch() {
  // Unasked traffic on an idle session does not wake the watchdog, which StartNext set to rest.
  if (Current() != nullptr) watchdog_.Touch();
}

void CFtpEngine::OnSilence() {
  CFtpCommand* current = Current();
  if (current == nullptr || !current->IsRunning()) return;
  // The timeout is counted in milliseconds, so 60000 is shown as 60 seconds.
  const std::string seconds = std::to_string(watchdog_.Timeout().count() / 1000);
  EndSession(EngineNotice::Kind::TimedOut,
             "The server sent nothing for " + seconds + " seconds; the connection was closed");
}

void CFtpEngine::Stop() {
  EntryGuard guard(*this);
  CFtpCommand* current = Current();
  if (current == nullptr) return;
  sink_->LogCategory(LogCategory::Info);
  sink_->LogWrite("Stopped by the user\r\n");
  // A login has no session to keep: a server that never greets would keep it waiting.
  if (!connected_ || current->TypeId() == kTypeIdLogin) {
    EndSession(EngineNotice::Kind::Stopped, "Stopped; the connection was closed");
    return;
  }
  const int32_t group = current->GroupId();
  // True means the group is already gone. False means its command still has to finish, so the
  // grace timer starts and the group's id is kept for OnStopOverdue.
  if (CancelGroup(group)) return;
  stoppedGroup_ = group;
  stopTimer_.StartOnce(stopGrace_);
}

void CFtpEngine::OnStopOverdue(int32_t groupId) {
  CFtpCommand* current = Current();
  // The timer is not stopped when the group ends in time. Comparing the id with the current
  // group's keeps a late timer from closing the connection on different work.
  if (current == nullptr || current->GroupId() != groupId || current->IsFinished()) return;
  EndSession(EngineNotice::Kind::Stopped, "The server did not answer the stop; the connection was closed");
}

void CFtpEngine::ReportStatus(EngineStatus status, int flag) {
  if (owner_ != nullptr) owner_->Status(status, flag);
}

void CFtpEngine::SetHostType(HostType type) {
  hostTypeKnown_ = true;
  if (owner_ != nullptr) owner_->SetHostType(type);
}

void CFtpEngine::ReportTransferEvent(const TransferEventInfo& event) {
  if (event.start) transferTotal_ = 0;
  if (owner_ != nullptr) owner_->TransferEvent(event);
}

void CFtpEngine::ReportSystemWord(const std::string& word) {
  hostTypeKnown_ = true;
  if (owner_ != nullptr) owner_->HostTypeFromSystem(word);
}

// ---- Sending and logging ----

bool CFtpEngine::SendCommand(std::string_view text, bool log, bool setCategory) {
  if (!control_) return false;
  if (!CheckSendable(text)) return false;
  // Logging comes after the send, so the log shows only what was handed over. Leaving setCategory
  // false lets a further piece of the same command line stay in the category already set.
  if (!control_->SendAll(text)) return false;
  Touch();
  if (log) {
    if (setCategory) sink_->LogCategory(LogCategory::Client);
    sink_->LogWrite(text);
  }
  return true;
}

bool CFtpEngine::CheckSendable(std::string_view text) {
  if (IsSendablePiece(text)) return true;
  sink_->LogCategory(LogCategory::Error);
  sink_->LogWrite("Command refused: its text contains a line break or a NUL character\r\n");
  return false;
}

void CFtpEngine::LogReply(std::string_view line) {
  sink_->LogCategory(LogCategory::Code);
  // "220 Ready" is written as "220 " and "Ready", and "220-Ready" gives the same. If the fourth
  // character is no separator it is kept as text, and a line of three characters or fewer gives an
  // empty message.
  std::string code(line.substr(0, 3));
  code += ' ';
  sink_->LogWrite(code);
  sink_->LogCategory(LogCategory::Message);
  // A line of a bare code has no separator to skip.
  const bool separated = line.size() > 3 && (line[3] == ' ' || line[3] == '-');
  sink_->LogWrite(line.size() > 3 ? line.substr(separated ? 4 : 3) : std::string_view());
}

void CFtpEngine::LogReplyError(std::string_view line) {
  sink_->LogCategory(LogCategory::Error);
  sink_->LogWrite(line);
}

// ---- Sockets ----

CFtpCommand* CFtpEngine::RouteTarget() const {
  // The front command gets the events even before it has started. The handlers pass the socket
  // along unsorted, so each command has to tell control, listening and data connection apart
  // itself.
  if (CFtpCommand* current = Current()) return current;
  return head_.get();
}

void CFtpEngine::OnSocketConnected(CEngineSocket& socket) {
  EntryGuard guard(*this);
  Touch();
  if (CFtpCommand* target = RouteTarget()) target->OnConnected(socket);
}

void CFtpEngine::OnSocketClosed(CEngineSocket& socket) {
  EntryGuard guard(*this);
  Touch();
  if (CFtpCommand* target = RouteTarget()) target->OnClosed(socket);
}

void CFtpEngine::OnSocketReadable(CEngineSocket& socket) {
  EntryGuard guard(*this);
  Touch();
  if (CFtpCommand* target = RouteTarget()) {
    target->OnReadable(socket);
  } else {
    // With no command to read it, the arrived data is thrown away instead of being left in the
    // socket.
    socket.Discard();
  }
}

void CFtpEngine::OnSocketSendComplete(CEngineSocket& socket) {
  EntryGuard guard(*this);
  Touch();
  if (CFtpCommand* target = RouteTarget()) target->OnSendComplete(socket);
}

void CFtpEngine::OnSocketAccepted(CEngineSocket& socket) {
  EntryGuard guard(*this);
  Touch();
  if (CFtpCommand* target = RouteTarget()) target->OnAccepted(socket);
}

void CFtpEngine::OnSocketError(CEngineSocket& socket, int code, SocketPhase phase, bool shown) {
  EntryGuard guard(*this);
  Touch();
  if (CFtpCommand* target = RouteTarget()) target->OnSocketError(socket, code, phase, shown);
}

void CFtpEngine::OnSocketTlsReady(CEngineSocket& socket) {
  EntryGuard guard(*this);
  Touch();
  if (CFtpCommand* target = RouteTarget()) target->OnTlsReady(socket);
}

void CFtpEngine::OnSocketTlsFailed(CEngineSocket& socket, const std::string& reason) {
  EntryGuard guard(*this);
  Touch();
  if (CFtpCommand* target = RouteTarget()) target->OnTlsFailed(socket, reason);
}

bool CFtpEngine::AcceptPeerCertificate(CEngineSocket& socket) {
  const platform::TlsChannel* tls = socket.Tls();
  if (tls == nullptr) return false;
  const platform::CertificateInfo certificate = tls->PeerCertificate();
  // Any socket other than the control connection is judged by fingerprint alone, without asking
  // the user again. The control connection must therefore have been accepted first, since that is
  // what sets the fingerprint.
  if (&socket != control_.get()) {
    // A data connection that shows another certificate is not the server we checked.
    if (certificate.sha256Fingerprint == security_.fingerprint) return true;
    sink_->LogCategory(LogCategory::Error);
    sink_->LogFormat("The data connection showed another certificate (SHA-256 %1); refused",
                     {certificate.sha256Fingerprint});
    return false;
  }
  sink_->LogCategory(LogCategory::Info);
  sink_->LogFormat("TLS connection established (%1%2)",
                   {tls->ProtocolVersion(), tls->ResumedSession() ? ", resumed session" : ""});
  // Written whole, one line each: the formatted log line is cut, and the fingerprint is what
  // a user compares with what the server's owner published.
  const std::pair<const char*, const std::string*> details[] = {
      {"Certificate subject: ", &certificate.subject},   {"Certificate issuer: ", &certificate.issuer},
      {"Valid from: ", &certificate.validFrom},          {"Valid until: ", &certificate.validUntil},
      {"SHA-256: ", &certificate.sha256Fingerprint}};
  for (const auto& [label, text] : details) {
    sink_->LogCategory(LogCategory::Info);
    sink_->LogWrite(label + *text + "\r\n");
  }
  if (!certificate.verified) {
    // One line per problem: the formatted line is cut, and each problem matters.
    std::vector<std::string> problems = certificate.problems;
    // When the list is empty the single problem text stands in, so an unverified certificate
    // leaves at least one error line.
    if (problems.empty()) problems.push_back(certificate.problem);
    for (const std::string& problem : problems) {
      sink_->LogCategory(LogCategory::Error);
      sink_->LogWrite("The certificate did not verify: " + problem + "\r\n");
    }
  }
  const SiteSettings* site = owner_ != nullptr ? owner_->GetSite() : nullptr;
  CertificatePrompt prompt;
  prompt.host = site != nullptr ? site->hostName : socket.Host();
  prompt.port = site != nullptr ? static_cast<uint16_t>(site->port) : socket.Port();
  prompt.certificate = certificate;
  // The guard is made before the question and lasts until the function returns, so the time the
  // user takes to answer does not count as silence, whichever way the answer goes.
  const QuestionGuard asking(*this);
  if (!AcceptCertificate(prompt, certificatePrompter_)) {
    sink_->LogCategory(LogCategory::Error);
    sink_->LogFormat("The server's certificate was not accepted", {});
    return false;
  }
  // Stored only after acceptance, so a refused certificate never becomes the one that data
  // connections are compared with.
  security_.fingerprint = certificate.sha256Fingerprint;
  security_.controlProtected = true;
  return true;
}

void CFtpEngine::ProtectDataConnection(CEngineSocket& data) {
  if (!security_.protectData || control_ == nullptr || control_->Tls() == nullptr) return;
  // Servers such as vsftpd accept a data connection only in the control connection's session.
  platform::TlsSession session = security_.sessions->Take();
  // A session from the cache is tried first; when the cache has none to give, the control
  // connection's own session is used, so there is still something to resume.
  if (session.IsEmpty()) session = control_->Tls()->Session();
  data.StartTls(control_->Host(), &session, security_.sessions);
}

bool CFtpEngine::ControlIsIpv6() const {
  if (control_ == nullptr) return false;
  const auto peer = control_->PeerAddress();
  // A colon in the address text marks IPv6, since dotted IPv4 text has none. An IPv4 address
  // mapped into IPv6 notation therefore counts as IPv6. Without a known peer the answer is false.
  return peer && peer->address.find(':') != std::string::npos;
}

bool CFtpEngine::UseExtendedPassive() const {
  // Over IPv6 neither the feature list nor an earlier refusal is looked at, because the PASV reply
  // has room only for an IPv4 address.
  if (ControlIsIpv6()) return true;
  return features_.Has("EPSV") && !security_.extendedPassiveRefused;
}

bool CFtpEngine::UseExtendedPort() const {
  // PORT, like PASV, can carry only an IPv4 address, so over IPv6 EPRT is used whatever the server
  // listed or refused.
  if (ControlIsIpv6()) return true;
  return features_.Has("EPRT") && !security_.extendedPortRefused;
}

CEngineSocket& CFtpEngine::NewControlConnection() {
  // The old connection is let go before the new one exists, so there are never two. The returned
  // reference holds until the next New or Delete call for this socket.
  DeleteControlConnection();
  control_ = std::make_unique<CEngineSocket>(*this);
  return *control_;
}

CEngineSocket& CFtpEngine::NewListeningSocket() {
  DeleteListeningSocket();
  listening_ = std::make_unique<CEngineSocket>(*this);
  return *listening_;
}

CEngineSocket& CFtpEngine::NewDataConnection() {
  DeleteDataConnection();
  data_ = std::make_unique<CEngineSocket>(*this);
  return *data_;
}

void CFtpEngine::DeleteControlConnection() {
  // A new connection is a new session: the server starts it in its default type.
  sessionType_.reset();
  // The move empties control_ before the old socket is disconnected, so whatever looks at
  // ControlConnection() during that time already finds none.
  if (control_) Retire(std::move(control_));
}
void CFtpEngine::DeleteListeningSocket() {
  if (listening_) Retire(std::move(listening_));
}
void CFtpEngine::DeleteDataConnection() {
  if (data_) Retire(std::move(data_));
}

// ---- Deferred destruction ----

void CFtpEngine::Retire(std::unique_ptr<CFtpCommand> command) {
  retiredCommands_.push_back(std::move(command));
  // Outside any entry no guard would come along to destroy the command, so it is done at once.
  if (entryDepth_ == 0) DestroyRetired();
}

void CFtpEngine::Retire(std::unique_ptr<CEngineSocket> socket) {
  // The socket may be inside its own notification; it stops talking to the engine now and
  // is destroyed from the event loop, after that notification has returned.
  socket->Disconnect();
  std::shared_ptr<CEngineSocket> doomed(std::move(socket));
  // The posted function has nothing to do: it only holds the socket, which is destroyed together
  // with it. A shared_ptr is used because a lambda holding a unique_ptr could not be copied.
  platform::PostCall([doomed] {});
}

void CFtpEngine::DestroyRetired() {
  // A command's destructor may retire further commands. Swapping the list out first keeps those
  // additions away from the vector being cleared, and the loop runs again until none are left.
  while (!retiredCommands_.empty()) {
    std::vector<std::unique_ptr<CFtpCommand>> batch;
    batch.swap(retiredCommands_);
    batch.clear();
  }
}
