/*
 * Fetches the listed remote files one at a time, with index_ naming the current file in both
 * lists. Start settles local names and questions; for a partial file, a SIZE exchange then decides
 * whether REST goes out before RETR. Received blocks pass through the optional image feed into
 * target_. A file is finished only when both the completion reply and the close of the data
 * connection have come, in either order. An MDTM exchange may then set its time before NextFile
 * moves on. Dialogs and owner callbacks can end the command, so StillRunning is checked again
 * after many of them.
 */
#include "ftp/engine/transfer/RetrCommand.h"

#include "framework/text/SafeLocalName.h"
#include "ftp/engine/session/EngineSocket.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/session/LogSink.h"
#include "ftp/engine/transfer/ImageFeedHook.h"
#include "ftp/engine/transfer/TransferPrompter.h"
#include "ftp/engine/transfer/TransferSizes.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <charconv>
#include <ctime>

namespace {

const char kOpenFailed[] = "Unable to open a file.\nThe file transfer will be cancelled.";
const char kWriteFailed[] =
    "Unable to write to disk. It is possible you have insufficient drive space available.\n"
    "The file transfer will be cancelled.";
const char kConnectionReset[] = "The connection has been reset.\nCannot save file!";

// LocalName and RemoteName return references, so the empty name they fall back to has to outlive
// the call.
const std::string kNoName;

// A 213 reply's number: the size for SIZE; -1 when there is none.
int64_t NumberOfReply(std::string_view line) {
  if (line.size() < 5) return -1;
  std::string_view rest = line.substr(4);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n' || rest.back() == ' ')) rest.remove_suffix(1);
  int64_t value = -1;
  const auto [end, failure] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  // The rest must be one whole number: "213 1048576" gives 1048576, while "213 12 bytes", a
  // negative value, an empty rest or a number too large for 64 bits gives -1. Zero is a valid
  // size.
  if (failure != std::errc() || end != rest.data() + rest.size() || value < 0) return -1;
  return value;
}

// MDTM's "213 YYYYMMDDHHMMSS[.sss]" (UTC) as seconds since the epoch.
std::optional<time_t> TimeOfReply(std::string_view line) {
  // Four characters of code and separator plus 14 digits make 18; a fraction after them is
  // ignored.
  if (line.size() < 18) return std::nullopt;
  const std::string_view digits = line.substr(4, 14);
  for (char c : digits) {
    // With digits only, the std::stoi calls below cannot throw.
    if (c < '0' || c > '9') return std::nullopt;
  }
  auto number = [&](size_t at, size_t length) { return std::stoi(std::string(digits.substr(at, length))); };
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so year 2000 becomes 100 and month 03
  // becomes 2.
  when.tm_year = number(0, 4) - 1900;
  when.tm_mon = number(4, 2) - 1;
  when.tm_mday = number(6, 2);
  when.tm_hour = number(8, 2);
  when.tm_min = number(10, 2);
  when.tm_sec = number(12, 2);
  if (when.tm_mon > 11 || when.tm_mday < 1 || when.tm_mday > 31 || when.tm_hour > 23 || when.tm_min > 59 ||
      when.tm_sec > 60) {
    return std::nullopt;
  }
  // timegm takes the fields as UTC; mktime would shift the result by the local time zone.
  return timegm(&when);
}

bool PathExists(const std::string& path) {
  // lstat looks at a link itself, so a link whose target is gone still counts as existing.
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// One index walks both lists, so an empty remote list or lists of different length mark the
// command broken. The image feed is dropped for ASCII transfers; the prompter and the feed may
// both be null.
CRetrCommand::CRetrCommand(CFtpEngine& engine, CNameList remoteNames, CNameList localNames,
                           int32_t cookie, TransferType type, bool noPrompts,
                           CTransferPrompter* prompter, CImageFeedHook* imageFeed)
    : CDataCommand(engine, type, cookie),
      remoteNames_(std::move(remoteNames)),
      localNames_(std::move(localNames)),
      noPrompts_(noPrompts),
      prompter_(prompter),
      imageFeed_(type == TransferType::Binary ? imageFeed : nullptr) {
  if (remoteNames_.Get(0) == nullptr || localNames_.Size() != remoteNames_.Size()) MarkBroken();
}

const std::string& CRetrCommand::RemoteName() const {
  const CNameList::Entry* entry = remoteNames_.Get(index_);
  return entry != nullptr ? entry->name : kNoName;
}

const std::string& CRetrCommand::LocalName() const {
  const CNameList::Entry* entry = localNames_.Get(index_);
  return entry != nullptr ? entry->name : kNoName;
}

// Runs once per file, called again by NextFile, so everything belonging to the previous file is
// reset here. index_ and nameRefused_ are left alone because they span the whole list.
void CRetrCommand::Start() {
  MarkRunning();
  seen226_ = false;
  dataClosed_ = false;
  retrSent_ = false;
  announcedSize_ = 0;
  resumeOffset_ = 0;
  // -1 stands for an unknown size, since 0 is a size a server can really report.
  remoteSize_ = -1;
  restPending_ = false;
  mdtmPending_ = false;
  if (const SiteSettings* site = GetSite()) {
    const ServerFeatures& features = Engine().Features();
    resumable_ = Type() == TransferType::Binary && site->askFeatures && features.Has("SIZE") &&
                 features.Parameter("REST").find("STREAM") != std::string::npos;
  }
  if (!ChooseNextFile()) {
    // ChooseNextFile also returns false after ending the command itself on a lost connection;
    // Finish must not run a second time then. Files the user declined do not make the result a
    // failure.
    if (StillRunning()) Finish(nameRefused_ ? CommandState::Failed : CommandState::Succeeded);
    return;
  }
  CDataCommand::Start();
}

// ---- Questions before each file ----

bool CRetrCommand::LocalFileExists() const { return PathExists(LocalName()); }

// Leaves index_ on the first file that is to be retrieved. The name checks apply even when no
// questions may be asked; only the dialogs depend on mayAsk.
bool CRetrCommand::ChooseNextFile() {
  const SiteSettings* site = GetSite();
  const bool mayAsk = !noPrompts_ && prompter_ != nullptr && prompter_->PromptsAllowed() && site != nullptr;
  for (; index_ < remoteNames_.Size(); ++index_) {
    if (RemoteName().empty() || LocalName().empty()) {
      LogReplyError("No safe local file name for " + RemoteName() + "; skipped\r\n");
      continue;
    }
    // One name the local file system cannot take costs only its own file.
    if (!transfer::CLocalFileSink::NameFits(LocalName(), resumable_)) {
      LogReplyError("Cannot create " + LocalName() + ": the name is too long for the local file system; skipped\r\n");
      nameRefused_ = true;
      continue;
    }
    // mayAsk includes a non-null site, which the code below and AskSaveAs rely on.
    if (!mayAsk) return true;
    if (site->confirmFileNameWhenSaving || prompter_->SaveAsRequested()) {
      std::string chosen;
      const bool accepted = AskSaveAs(chosen);
      // This is checked before accepted, because a lost connection also makes AskSaveAs return
      // false and would otherwise pass for a cancelled dialog, sending the loop on to the next
      // file.
      if (ControlClosed()) {
        // The server went away while the dialog was open.
        Engine().DeleteControlConnection();
        if (!chosen.empty()) ShowError(kConnectionReset);
        Engine().SetConnected(false, std::string(), true);
        if (StillRunning()) Finish(CommandState::Failed);
        return false;
      }
      if (!accepted) continue;
      // Later steps take the path from LocalName(), so the choice goes back into the list. The
      // attached data go with it, since OpenTarget reads the listed size from them.
      localNames_.Store(index_, chosen, localNames_.Get(index_)->attached);
      return true;
    }
    if (!site->confirmOverwrite || !LocalFileExists()) return true;
    const std::string question = "The file " + LocalName() + " already exists.\nReplace?";
    const CFtpEngine::QuestionGuard asking(Engine());
    if (prompter_->AskYesNo(question, true)) return true;
  }
  return false;
}

// Asks until the user gives a usable name or cancels; refusing to replace an existing file brings
// the dialog back. On a lost connection it returns false but leaves the answer in chosen, from
// which ChooseNextFile tells whether an error message is due.
bool CRetrCommand::AskSaveAs(std::string& chosen) {
  const SiteSettings* site = GetSite();
  const std::string proposed = SafeLocalName(RemoteName()).value_or(std::string());
  const std::string folder = site->downloadFolder.empty() ? FolderOf(LocalName()) : site->downloadFolder;
  SetInDialog(true);
  for (;;) {
    const auto answer = prompter_->AskSaveAs(proposed, folder);
    if (!answer || answer->empty() || ControlClosed()) {
      chosen = answer.value_or(std::string());
      break;
    }
    chosen = *answer;
    if (!site->confirmOverwrite || !PathExists(chosen)) break;
    if (prompter_->AskYesNo(chosen + " already exists.\nDo you want to replace it?", false)) break;
  }
  SetInDialog(false);
  return !chosen.empty() && !ControlClosed();
}

// ---- Resuming ----

bool CRetrCommand::SendPreparation() {
  // Returning true means SIZE is on its way and OnPreparationReply gets the answer; false means no
  // reply is to be awaited.
  if (!resumable_) return false;
  const int64_t partial = transfer::CLocalFileSink::PartialSize(LocalName());
  if (partial <= 0) return false;
  const bool mayAsk = !noPrompts_ && prompter_ != nullptr && prompter_->PromptsAllowed();
  // Without permission to ask, a partial file is continued without a question.
  if (mayAsk) {
    const std::string question = "Part of " + LocalName() + " (" + std::to_string(partial) +
                                 " bytes) was retrieved before.\nResume the transfer?";
    SetInDialog(true);
    const bool resume = prompter_->AskYesNo(question, true);
    SetInDialog(false);
    if (!resume) return false;  // OpenTarget empties the partial file
  }
  // Provisional until the SIZE reply: OnPreparationReply sets it back to 0 when the server's size
  // rules out resuming. With 4000 bytes here and 10000 on the server it stays 4000; with 10000
  // here it becomes 0.
  resumeOffset_ = partial;
  if (!SendVerb("SIZE ", RemoteName())) {
    Finish(CommandState::Failed);
    return false;
  }
  return true;
}

bool CRetrCommand::OnPreparationReply(int code, std::string_view line) {
  remoteSize_ = code == 213 ? NumberOfReply(line) : -1;
  if (remoteSize_ >= 0) {
    LogReply(line);
  } else {
    LogReplyError(line);
  }
  // Without the server's size, or with a partial file as large, the file starts over.
  if (remoteSize_ < 0 || resumeOffset_ >= remoteSize_) resumeOffset_ = 0;
  return true;
}

bool CRetrCommand::SendRetrieve() {
  // Only REST goes out now. RETR follows from OnDataReply once the server has answered, because a
  // refusal changes what must be done with the local file first.
  if (resumeOffset_ > 0) {
    if (!SendVerb("REST ", std::to_string(resumeOffset_))) return false;
    restPending_ = true;
    return true;
  }
  if (!SendVerb("RETR ", RemoteName())) return false;
  retrSent_ = true;
  BeginImageFeed();
  return true;
}

// ---- The data phase ----

bool CRetrCommand::OpenTarget() {
  // A target already open for this file is kept; opening it again would disturb what it holds.
  if (target_.IsOpen()) return true;
  if (resumable_) {
    int64_t existing = 0;
    if (!target_.OpenResumable(LocalName(), &existing)) {
      LogReplyError("Cannot create " + LocalName() + ": " + target_.ErrorText() + "\r\n");
      ShowError(kOpenFailed);
      return false;
    }
    // A partial file that changed meanwhile, or one the user did not want continued.
    if (existing != resumeOffset_ || resumeOffset_ == 0) {
      resumeOffset_ = 0;
      if (!target_.Restart()) {
        LogReplyError("Cannot write " + LocalName() + ": " + target_.ErrorText() + "\r\n");
        // The partial file was opened successfully, so it has to be let go before reporting the
        // failure.
        target_.Abandon();
        ShowError(kOpenFailed);
        return false;
      }
    }
    if (const auto listed = transfer::ListedSize(localNames_.Get(index_)->attached)) RaiseExpectedSize(*listed);
    // A continued file is counted whole: the server's size, not only the rest it sends.
    if (resumeOffset_ > 0) RaiseExpectedSize(remoteSize_);
    return true;
  }
  if (!target_.Open(LocalName(), Type() == TransferType::Ascii)) {
    LogReplyError("Cannot create " + LocalName() + ": " + target_.ErrorText() + "\r\n");
    ShowError(kOpenFailed);
    return false;
  }
  if (const auto listed = transfer::ListedSize(localNames_.Get(index_)->attached)) RaiseExpectedSize(*listed);
  BeginImageFeed();
  return true;
}

void CRetrCommand::CloseTarget() {
  // Reached when the command ends early: what arrived of the file is not kept, unless the
  // next retrieve can continue it.
  if (target_.IsOpen()) LogInfo("The transfer of " + RemoteName() + " did not complete\r\n");
  // Only a resumable file with bytes in it is worth keeping; in the other cases the target is
  // abandoned.
  if (resumable_ && target_.IsOpen() && target_.Written() > 0) {
    LogInfo("The part retrieved so far is kept for resuming\r\n");
    target_.KeepPartial();
  } else {
    target_.Abandon();
  }
  if (imageFeedActive_) {
    // The flag is cleared before End, so each Begin is matched by one End even if this point is
    // reached again meanwhile.
    imageFeedActive_ = false;
    imageFeed_->End();
  }
}

void CRetrCommand::DescribeTransfer(TransferEventInfo& event) const {
  event.index = static_cast<int32_t>(index_);
  event.localName = LocalName();
  event.remoteName = RemoteName();
  // 0 marks a retrieve; CStorCommand reports 1.
  event.direction = 0;
  event.noPrompts = noPrompts_ ? 1 : 0;
}

bool CRetrCommand::SendTransferCommand() { return SendRetrieve(); }

// In passive mode the file is opened before RETR goes out, in active mode after it.
void CRetrCommand::BeginImageFeed() {
  // Both SendRetrieve and OpenTarget call this, and whichever comes second finds RETR sent and the
  // file open. The active flag keeps a later call from beginning the feed twice.
  if (imageFeed_ == nullptr || imageFeedActive_ || !retrSent_ || !target_.IsOpen()) return;
  imageFeed_->Begin(LocalName());
  imageFeedActive_ = true;
}

// The pending flags are looked at before the code, since the same code means different things by
// stage: a 550 to RETR skips the file, but a 550 to MDTM concerns a file already in place.
void CRetrCommand::OnDataReply(int code, std::string_view line) {
  if (restPending_ && IsFinalLine(code, line)) {
    restPending_ = false;
    if (code == 350) {
      LogReply(line);
    } else {
      // The server cannot go on from the offset: the whole file then.
      LogReplyError(line);
      resumeOffset_ = 0;
      Engine().SetTransferTotal(0);
      // The server will now send from byte 0, so the old part must go; otherwise the whole file
      // would be written after it.
      if (!target_.Restart()) {
        FailTransfer();
        return;
      }
    }
    ExpectTransferReply();
    if (!SendVerb("RETR ", RemoteName())) {
      FailTransfer();
      return;
    }
    retrSent_ = true;
    BeginImageFeed();
    return;
  }
  if (mdtmPending_) {
    OnModificationTime(code, line);
    return;
  }
  switch (code) {
    case 125:  // data connection already open: some servers say this instead of 150
    case 150:
      LogReply(line);
      announcedSize_ = transfer::ExpectedSizeFromReply(line);
      RaiseExpectedSize(announcedSize_);
      return;
    case 200:
      OnPortAccepted(line);
      return;
    case 225:
      LogReplyError(line);
      Finish(CommandState::Failed);
      return;
    case 226:
    case 250:  // the other completion reply RETR may get
      LogReply(line);
      // A repeated completion reply is only logged; without this check it could complete the same
      // file twice.
      if (seen226_) return;
      seen226_ = true;
      // The reply travels on the control connection and can overtake the last data, so completion
      // waits for OnDataClosed if that has not come yet.
      if (dataClosed_) CompleteFile();
      return;
    case 426:  // the server gave up on the file: nothing else follows
      LogReplyError(line);
      Finish(CommandState::Failed);
      return;
    case 550:
      LogReplyError(line);
      SkipFile();
      return;
    default:
      LogReplyError(line);
      Finish(CommandState::Failed);
      return;
  }
}

void CRetrCommand::OnDataReadable() {
  ReportActivity(EngineStatus::Receiving);
  if (!StillRunning() || Data() == nullptr) return;
  if (AbortRequested() || !target_.IsOpen()) {
    Data()->Discard();
    return;
  }
  Receive();
}

void CRetrCommand::Receive() {
  // Allocated at the first block and reused for the following files.
  if (buffer_.empty()) buffer_.resize(transfer::kTransferBlockSize);
  const auto started = std::chrono::steady_clock::now();
  while (StillRunning() && Data() != nullptr && !AbortRequested()) {
    const int64_t got = Data()->Receive(buffer_.data(), static_cast<int64_t>(buffer_.size()));
    if (got <= 0) return;
    // The feed gets the bytes as received, before they are written.
    if (imageFeedActive_) imageFeed_->Feed(buffer_.data(), static_cast<size_t>(got));
    if (!target_.Write(buffer_.data(), static_cast<size_t>(got))) {
      LogReplyError("Cannot write " + LocalName() + ": " + target_.ErrorText() + "\r\n");
      ShowError(kWriteFailed);
      // The message box may have let the command end already.
      if (StillRunning()) FailTransfer();
      return;
    }
    if (!CountProgress(got, LocalName(), RemoteName())) {
      Abort();
      return;
    }
    // One turn reads only for a limited time, so a fast connection cannot hold up everything else;
    // the rest waits for a later call.
    if (!BudgetLeft(started)) return;
  }
}

void CRetrCommand::OnDataClosed() {
  dataClosed_ = true;
  Engine().DeleteDataConnection();
  LogInfo("Data socket closed\r\n");
  if (seen226_ && StillRunning()) CompleteFile();
}

// ---- The end of a file ----

void CRetrCommand::CompleteFile() {
  const std::string localName = LocalName();
  FinalProgress(localName, RemoteName());
  if (!StillRunning()) return;
  // This has to precede Complete, which replaces the existing target and cannot be taken back
  // here.
  if (!ArrivedWhole()) {
    // The old target stays as it was.
    Finish(CommandState::Failed);
    return;
  }
  if (!target_.Complete()) {
    LogReplyError("Cannot write " + localName + ": " + target_.ErrorText() + "\r\n");
    ShowError(kWriteFailed);
    if (StillRunning()) Finish(CommandState::Failed);
    return;
  }
  const SiteSettings* site = GetSite();
  // MDTM waits until the file is in place, because the time is set by path; earlier it would have
  // changed the old file of that name.
  if (site != nullptr && site->askFeatures && Engine().Features().Has("MDTM")) {
    mdtmPending_ = true;
    if (!SendVerb("MDTM ", RemoteName())) Finish(CommandState::Failed);
    return;
  }
  ReportFileDone();
}

// The time is a extra: whether the reply is refused, unreadable or the local call fails, the file
// still counts as done.
void CRetrCommand::OnModificationTime(int code, std::string_view line) {
  mdtmPending_ = false;
  if (const auto when = code == 213 ? TimeOfReply(line) : std::nullopt) {
    LogReply(line);
    const timeval times[2] = {{*when, 0}, {*when, 0}};
    // The file just put in place; a link there now is not followed.
    ::lutimes(LocalName().c_str(), times);
  } else {
    LogReplyError(line);
  }
  ReportFileDone();
}

void CRetrCommand::ReportFileDone() {
  const std::string localName = LocalName();
  bool imageShown = false;
  if (imageFeedActive_) {
    imageFeedActive_ = false;
    // The feed ends before FileDone because its result is one of the arguments.
    imageShown = imageFeed_->End();
  }
  const bool last = index_ + 1 >= remoteNames_.Size();
  if (CEngineOwner* owner = Engine().Owner()) owner->FileDone(localName, true, last, noPrompts_, imageShown);
  if (StillRunning()) NextFile();
}

bool CRetrCommand::ArrivedWhole() {
  // For a resumable file the size on disk decides, not the bytes of this connection: 4000 kept
  // plus 6000 received match a server size of 10000.
  if (resumable_ && remoteSize_ >= 0) {
    // A resumed file is whole when it has the size the server gave for it.
    const int64_t size = target_.Written();
    if (size == remoteSize_) return true;
    LogReplyError(FormatLogText("The file has %1 bytes, the server's has %2: it is kept for resuming",
                                {std::to_string(size), std::to_string(remoteSize_)}) +
                  "\r\n");
    return false;
  }
  const int64_t arrived = Engine().TransferTotal();
  // Without an announced size, or after ASCII conversion, there is nothing to compare with, so any
  // count passes. A binary file with 9000 of 10000 announced bytes fails.
  if (Type() != TransferType::Binary || announcedSize_ <= 0 || arrived == announcedSize_) return true;
  LogReplyError(FormatLogText("%1 bytes arrived, the server announced %2: the file is not kept",
                              {std::to_string(arrived), std::to_string(announcedSize_)}) +
                "\r\n");
  return false;
}

void CRetrCommand::SkipFile() {
  // Refused by the server: an existing local file stays as it was.
  target_.Abandon();
  if (imageFeedActive_) {
    imageFeedActive_ = false;
    imageFeed_->End();
  }
  // Each file sets up its own data connection, so what was prepared for the refused one is dropped
  // before the next starts.
  Engine().DeleteDataConnection();
  Engine().DeleteListeningSocket();
  NextFile();
}

void CRetrCommand::NextFile() {
  ++index_;
  if (index_ < remoteNames_.Size()) {
    Start();
  } else {
    // One name refused among three still lets the other two arrive, but the command ends as
    // Failed.
    Finish(nameRefused_ ? CommandState::Failed : CommandState::Succeeded);
  }
}

void CRetrCommand::ShowError(const std::string& text) {
  // noPrompts_ plays no part here: errors are shown whenever there is a prompter.
  if (prompter_ == nullptr) return;
  const CFtpEngine::QuestionGuard asking(Engine());
  prompter_->ShowMessage(text);
}
