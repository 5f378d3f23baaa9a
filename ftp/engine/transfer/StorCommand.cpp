#include "ftp/engine/transfer/StorCommand.h"

#include "framework/net/SocketErrors.h"
#include "ftp/engine/session/EngineSocket.h"
#include "ftp/engine/session/FtpEngine.h"

namespace {

const std::string kNoName;

}  // namespace

CStorCommand::CStorCommand(CFtpEngine& engine, CNameList localPaths, CNameList remoteNames,
                           int32_t cookie, TransferType type)
    : CDataCommand(engine, type, cookie),
      localPaths_(std::move(localPaths)),
      remoteNames_(std::move(remoteNames)) {
  if (localPaths_.Get(0) == nullptr || localPaths_.Size() != remoteNames_.Size()) MarkBroken();
}

const std::string& CStorCommand::LocalPath() const {
  const CNameList::Entry* entry = localPaths_.Get(index_);
  return entry != nullptr ? entry->name : kNoName;
}

const std::string& CStorCommand::RemoteName() const {
  const CNameList::Entry* entry = remoteNames_.Get(index_);
  return entry != nullptr ? entry->name : kNoName;
}

void CStorCommand::Start() {
  serverReady_ = false;
  allSent_ = false;
  seen226_ = false;
  dataClosed_ = false;
  CDataCommand::Start();
}

bool CStorCommand::OpenTarget() {
  if (source_.IsOpen()) return true;
  if (!source_.Open(LocalPath(), Type() == TransferType::Ascii)) {
    LogReplyError("Error opening file " + LocalPath() + " for reading. \r\n");
    return false;
  }
  LogInfo("Opened file " + LocalPath() + " \r\n");
  RaiseExpectedSize(source_.FileSize());
  return true;
}

void CStorCommand::CloseTarget() { source_.Close(); }

void CStorCommand::DescribeTransfer(TransferEventInfo& event) const {
  event.index = static_cast<int32_t>(index_);
  event.localName = LocalPath();
  event.remoteName = RemoteName();
  event.direction = 1;
  event.noPrompts = 0;
}

bool CStorCommand::SendTransferCommand() { return SendVerb("STOR ", RemoteName()); }

void CStorCommand::OnDataReply(int code, std::string_view line) {
  switch (code) {
    case 125:  // data connection already open: some servers say this instead of 150
    case 150:
      LogReply(line);
      serverReady_ = true;
      // The data connection may be up and writable already; nothing else says so again.
      if (Data() != nullptr) OnDataWritable();
      return;
    case 200:
      OnPortAccepted(line);
      return;
    case 225:
    case 226:
    case 250:  // the other completion reply STOR may get
      LogReply(line);
      seen226_ = true;
      if (!dataClosed_ && allSent_) {
        // Only a TLS upload waits here for the server's close; the server has the whole file.
        Engine().DeleteDataConnection();
        dataClosed_ = true;
      }
      if (dataClosed_) CompleteFile();
      return;
    case 426:  // the server gave up on the file: nothing else follows
      LogReplyError(line);
      Finish(CommandState::Failed);
      return;
    default:  // 550 included: the server will not take the file
      LogReplyError(line);
      if (code >= 500) {
        TransferEventInfo current;
        DescribeTransfer(current);
        ReportRefusal("accept", current.remoteName, line);
      }
      Finish(CommandState::Failed);
      return;
  }
}

void CStorCommand::OnDataWritable() {
  CEngineSocket* data = Data();
  if (data == nullptr || !serverReady_ || AbortRequested() || allSent_ || !source_.IsOpen()) return;
  ReportActivity(EngineStatus::Sending);
  const auto started = std::chrono::steady_clock::now();
  while (StillRunning() && Data() == data && !AbortRequested()) {
    const std::string_view pending = source_.Pending();
    if (pending.empty()) {
      if (source_.Failed()) {
        LogReplyError("Error reading file " + LocalPath() + ": " + source_.ErrorText() + "\r\n");
        FailTransfer();
      } else {
        EndOfFile();
      }
      return;
    }
    const int64_t sent = data->Send(pending.data(), static_cast<int64_t>(pending.size()), SocketFlags::kDirect);
    if (sent == kSocketFailure) {
      // Would-block: the socket says when it can take more.
      if (data->LastError() == kSocketErrorWouldBlock) return;
      LogReplyError("Sending the file failed: " + SocketErrorText(data->LastError()) + "\r\n");
      FailTransfer();
      return;
    }
    source_.Consumed(static_cast<size_t>(sent));
    if (!CountProgress(sent, LocalPath(), RemoteName())) {
      Abort();
      return;
    }
    // A short send means the socket is full; its write notification follows.
    if (sent < static_cast<int64_t>(pending.size())) return;
    if (!BudgetLeft(started)) {
      // Nothing else would tell us to go on: ask for the next writable turn.
      data->SelectEvents(SocketEvents::kAll & ~SocketEvents::kOutOfBand);
      return;
    }
  }
}

void CStorCommand::EndOfFile() {
  allSent_ = true;
  source_.Close();
  if (CEngineSocket* data = Data(); data != nullptr && data->Tls() != nullptr) {
    // A TLS server may still send (session tickets, its close alert); closing now would
    // answer that with a reset, and the server would drop the file's last bytes unread. The
    // server's close of the connection comes next.
    data->FinishSending();
    return;
  }
  // Closing the connection is how the server learns that the file is complete.
  Engine().DeleteDataConnection();
  dataClosed_ = true;
  if (seen226_) CompleteFile();
}

void CStorCommand::OnDataReadable() {
  // Nothing a TLS server sends on an upload's connection matters; it must be read all the
  // same, or the end of the connection is never seen.
  if (CEngineSocket* data = Data(); data != nullptr && data->Tls() != nullptr) data->Discard();
}

void CStorCommand::OnDataClosed() {
  dataClosed_ = true;
  Engine().DeleteDataConnection();
  LogInfo("Data socket closed\r\n");
  if (!allSent_) {
    // The server hung up before it had the whole file: its 226 would not make it complete.
    LogReplyError("The server closed the data connection before the file was sent\r\n");
    FailTransfer();
    return;
  }
  if (seen226_) CompleteFile();
}

void CStorCommand::CompleteFile() {
  const std::string localPath = LocalPath();
  FinalProgress(localPath, RemoteName());
  if (!StillRunning()) return;
  CloseTarget();
  const bool last = index_ + 1 >= localPaths_.Size();
  if (CEngineOwner* owner = Engine().Owner()) owner->FileDone(localPath, false, last, false, false);
  if (!StillRunning()) return;
  ++index_;
  if (last) {
    Finish(CommandState::Succeeded);
  } else {
    Start();
  }
}
