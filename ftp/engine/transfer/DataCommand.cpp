#include "ftp/engine/transfer/DataCommand.h"

#include "ftp/engine/session/EngineSocket.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/transfer/DataAddress.h"

#include <algorithm>

namespace {

// Long enough to move many blocks per turn, short enough to keep the window responsive.
constexpr std::chrono::milliseconds kLoopBudget{8};

constexpr unsigned kListeningMask = SocketEvents::kRead | SocketEvents::kWrite |
                                    SocketEvents::kAccept | SocketEvents::kConnect;
constexpr unsigned kPassiveMask = SocketEvents::kAll & ~SocketEvents::kOutOfBand;

char AsciiFormatLetter(AsciiFormat format) {
  switch (format) {
    case AsciiFormat::NonPrint: return 'N';
    case AsciiFormat::TelnetEffectors: return 'T';
    case AsciiFormat::CarriageControl: return 'C';
    case AsciiFormat::None: break;
  }
  return 0;
}

}  // namespace

CDataCommand::CDataCommand(CFtpEngine& engine, TransferType type, int32_t cookie)
    : CFtpCommand(engine, cookie), type_(type) {
  if (const SiteSettings* site = GetSite()) passive_ = site->passiveMode;
}

CDataCommand::~CDataCommand() = default;

CEngineSocket* CDataCommand::Data() const { return Engine().DataConnection(); }

void CDataCommand::RaiseExpectedSize(int64_t size) { expectedSize_ = std::max(expectedSize_, size); }

bool CDataCommand::BudgetLeft(std::chrono::steady_clock::time_point started) {
  return std::chrono::steady_clock::now() - started < kLoopBudget;
}

// ---- Set-up ----

void CDataCommand::Start() {
  Engine().ReportStatus(EngineStatus::Busy);
  if (const SiteSettings* site = GetSite()) asciiFormat_ = site->asciiFormat;
  stage_ = DataStage::Nothing;
  dataPhase_ = false;
  abortRequested_ = false;
  abortSent_ = false;
  transferReplied_ = false;
  transferAnnounced_ = false;
  expectedSize_ = 0;
  // A server that refused passive mode in this session is not asked again.
  if (const SiteSettings* site = GetSite()) passive_ = site->passiveMode && !Engine().Security().passiveRefused;
  MarkRunning();
  if (SendType()) {
    stage_ = DataStage::TypeSent;
    return;
  }
  if (StillRunning() && stage_ == DataStage::Nothing) Prepare();
}

void CDataCommand::Prepare() {
  preparing_ = SendPreparation();
  if (!preparing_ && StillRunning()) BeginConnection();
}

bool CDataCommand::SendType() {
  std::string argument;
  if (type_ == TransferType::Ascii) {
    argument = "A";
    if (const char letter = AsciiFormatLetter(asciiFormat_)) {
      argument += ' ';
      argument += letter;
    }
  } else {
    argument = "I";
  }
  // The type holds for the session: asking again before every file costs a round trip each.
  if (Engine().SessionType() == argument) return false;
  if (!SendVerb("TYPE ", argument)) {
    Finish(CommandState::Failed);
    return false;
  }
  typeSent_ = std::move(argument);
  return true;
}

void CDataCommand::BeginConnection() {
  if (passive_) {
    if (!SendPassive()) Finish(CommandState::Failed);
    return;
  }
  dataPhase_ = true;
  if (!SendPort()) Finish(CommandState::Failed);
}

bool CDataCommand::SendPassive() {
  extendedSent_ = Engine().UseExtendedPassive();
  if (!SendLine(extendedSent_ ? "EPSV\r\n" : "PASV\r\n")) return false;
  stage_ = DataStage::PasvSent;
  return true;
}

bool CDataCommand::FallBackFromExtended(int code, std::string_view line) {
  // Only "not understood" or "not implemented" say that the old command may still work.
  if (!extendedSent_ || code < 500 || code > 504 || Engine().ControlIsIpv6() || abortRequested_) return false;
  LogReplyError(line);
  if (stage_ == DataStage::PasvSent) {
    Engine().Security().extendedPassiveRefused = true;
    if (!SendPassive()) Finish(CommandState::Failed);
  } else {
    Engine().Security().extendedPortRefused = true;
    Engine().DeleteListeningSocket();
    if (!SendPort()) Finish(CommandState::Failed);
  }
  return true;
}

bool CDataCommand::FallBackToActive(int code, std::string_view line) {
  // Only "not understood" or "not implemented"; on IPv4 a refused EPSV tries PASV first.
  if (code < 500 || code > 502 || abortRequested_ || (extendedSent_ && !Engine().ControlIsIpv6())) return false;
  LogReplyError(line);
  LogInfo("The server refuses passive mode; using active mode\r\n");
  Engine().Security().passiveRefused = true;
  passive_ = false;
  dataPhase_ = true;
  if (!SendPort()) Finish(CommandState::Failed);
  return true;
}

bool CDataCommand::SendPort() {
  CEngineSocket* control = Engine().ControlConnection();
  if (control == nullptr) return false;
  const auto local = control->LocalAddress();
  if (!local) return false;
  extendedSent_ = Engine().UseExtendedPort();
  const std::string probe = extendedSent_ ? transfer::BuildExtendedPortArgument(local->address, 1)
                                          : transfer::BuildPortArgument(local->address, 1);
  if (probe.empty()) {
    LogInfo("Active mode needs an IPv4 control connection; use passive mode\r\n");
    return false;
  }
  CEngineSocket& listening = Engine().NewListeningSocket();
  if (!listening.Create(0, SocketType::Stream, kListeningMask, local->address) ||
      !listening.SetReuseAddress() || !listening.Listen(1)) {
    Engine().DeleteListeningSocket();
    return false;
  }
  const auto bound = listening.LocalAddress();
  if (!bound) {
    Engine().DeleteListeningSocket();
    return false;
  }
  const std::string command = extendedSent_
                                  ? "EPRT " + transfer::BuildExtendedPortArgument(local->address, bound->port)
                                  : "PORT " + transfer::BuildPortArgument(local->address, bound->port);
  if (!SendLine(command + "\r\n")) return false;
  stage_ = DataStage::PortSent;
  return true;
}

void CDataCommand::OnReply(int code, std::string_view line) {
  // Lines before the last one of a reply are only shown; the final line decides.
  if (!IsFinalLine(code, line)) {
    if (code == 0) {
      LogServerMessage(line);
    } else {
      LogReply(line);
    }
    return;
  }
  if (abortSent_) {
    HandleAbortReply(code, line);
    return;
  }
  if (preparing_) {
    if (!OnPreparationReply(code, line)) return;
    preparing_ = false;
    if (!StillRunning()) return;
    if (abortRequested_) {
      Finish(CommandState::Failed);
      return;
    }
    BeginConnection();
    return;
  }
  // A 3xx is a command's before the transfer command (REST), never the transfer's own.
  if (stage_ == DataStage::TransferSent && code >= 200 && (code < 300 || code >= 400)) transferReplied_ = true;
  if (stage_ == DataStage::TransferSent && code >= 100 && code < 200 && !transferAnnounced_) {
    transferAnnounced_ = true;
    // An active-mode connection waits for this before TLS: pyftpdlib resets one that starts
    // TLS before the server has taken the transfer command.
    if (CEngineSocket* data = Data(); data != nullptr && data->Tls() == nullptr && !passive_) {
      Engine().ProtectDataConnection(*data);
    }
  }
  if ((stage_ == DataStage::PasvSent || stage_ == DataStage::PortSent) && FallBackFromExtended(code, line)) return;
  if (stage_ == DataStage::PasvSent && FallBackToActive(code, line)) return;
  const bool transferComplete = code == 226 || code == 250;
  if (dataPhase_ && !passive_ && transferComplete && stage_ == DataStage::TransferSent &&
      !TakeWaitingDataConnection()) {
    if (!StillRunning()) return;  // the local side failed on the connection taken
    // Waiting on would be endless: the server holds nothing more for this transfer.
    LogReply(line);
    LogReplyError("the server opened no data connection\r\n");
    Finish(CommandState::Failed);
    return;
  }
  if (dataPhase_) {
    OnDataReply(code, line);
  } else {
    HandleSetupReply(code, line);
  }
}

// After ABOR two final replies may be due: the transfer command's own (226 when it had
// completed, 426 when it was cut off) and the answer to ABOR. Ending the command at the
// first would hand the second to the next command as its reply.
void CDataCommand::HandleAbortReply(int code, std::string_view line) {
  if (code < 200) {
    LogReply(line);
    return;
  }
  if (code >= 400 && code != 426) {
    LogReplyError(line);
  } else {
    LogReply(line);
  }
  if (transferReplied_ || code == 225) {
    Finish(CommandState::Failed);
  } else {
    transferReplied_ = true;
  }
}

void CDataCommand::HandleSetupReply(int code, std::string_view line) {
  switch (code) {
    case 200:  // TYPE accepted
      LogReply(line);
      if (stage_ == DataStage::TypeSent) Engine().SetSessionType(typeSent_);
      if (abortRequested_) {
        Finish(CommandState::Failed);
      } else {
        Prepare();
      }
      return;
    case 227:
    case 229:
      LogReply(line);
      if (abortRequested_ || !OpenPassive(code, line)) Finish(CommandState::Failed);
      return;
    case 504:
      LogReplyError(line);
      // Some servers know TYPE A but none of its format parameters: try once without.
      if (stage_ == DataStage::TypeSent && asciiFormat_ != AsciiFormat::None && !abortRequested_) {
        asciiFormat_ = AsciiFormat::None;
        if (!SendType() && StillRunning()) BeginConnection();
      } else {
        Finish(CommandState::Failed);
      }
      return;
    default:
      LogReplyError(line);
      Finish(CommandState::Failed);
      return;
  }
}

void CDataCommand::OnPortAccepted(std::string_view line) {
  LogReply(line);
  // The local file first: once the transfer command is out, its reply is due whatever
  // happens here.
  if (abortRequested_ || !OpenTarget() || !SendTransferCommand()) {
    Finish(CommandState::Failed);
  } else {
    stage_ = DataStage::TransferSent;
  }
}

bool CDataCommand::OpenPassive(int code, std::string_view line) {
  if (Data() != nullptr) {
    LogInfo("Already gotten DataSock\r\n");
    return false;
  }
  const auto announced = code == 229 ? transfer::ParseExtendedPassiveReply(line)
                                     : transfer::ParsePassiveReply(line);
  CEngineSocket* control = Engine().ControlConnection();
  const auto peer = control != nullptr ? control->PeerAddress() : std::nullopt;
  if (!announced || !peer) {
    LogInfo("The passive reply names no usable address\r\n");
    return false;
  }
  const transfer::PassiveTarget target = transfer::ChoosePassiveTarget(*announced, peer->address);
  if (target.replaced) {
    // A server behind a bad NAT names an unreachable address; a hostile one names a third
    // party. Either way the data connection only ever goes to the server we talk to.
    Engine().Log().LogCategory(LogCategory::Info);
    Engine().Log().LogFormat("The server named %1 for the data connection; using %2 instead",
                             {announced->host, target.endpoint.host});
  }
  CEngineSocket& data = Engine().NewDataConnection();
  if (!data.Create(0, SocketType::Stream, kPassiveMask)) {
    Engine().DeleteDataConnection();
    return false;
  }
  Engine().Log().LogCategory(LogCategory::Info);
  Engine().Log().LogFormat("Connecting to %1, port: %2",
                           {target.endpoint.host, std::to_string(target.endpoint.port)});
  data.Connect(target.endpoint.host, target.endpoint.port);
  return true;
}

// ---- Protected data connections ----

void CDataCommand::OnTlsReady(CEngineSocket& socket) {
  if (&socket != Data() || !StillRunning()) return;
  if (!Engine().AcceptPeerCertificate(socket)) FailTransfer();
}

void CDataCommand::OnTlsFailed(CEngineSocket& socket, const std::string& reason) {
  if (&socket != Data()) {
    CFtpCommand::OnTlsFailed(socket, reason);
    return;
  }
  if (!StillRunning()) return;
  LogReplyError("TLS on the data connection failed: " + reason + "\r\n");
  Engine().DeleteDataConnection();
  if (!abortSent_) FailTransfer();
}

// ---- The data connection comes up ----

void CDataCommand::OnAccepted(CEngineSocket& socket) {
  if (&socket != Engine().ListeningSocket() || !StillRunning()) return;
  AcceptDataConnection(socket);
}

CDataCommand::AcceptOutcome CDataCommand::AcceptFrom(CEngineSocket& listening) {
  CEngineSocket& data = Engine().NewDataConnection();
  SocketAddress from;
  if (!listening.Accept(data, &from)) {
    Engine().DeleteDataConnection();
    return AcceptOutcome::Nothing;
  }
  CEngineSocket* control = Engine().ControlConnection();
  const auto peer = control != nullptr ? control->PeerAddress() : std::nullopt;
  if (!peer || !transfer::IsAcceptableDataPeer(from.address, peer->address)) {
    // Anyone who can reach the listening port could otherwise feed us a file.
    Engine().Log().LogCategory(LogCategory::Error);
    Engine().Log().LogFormat("Refused a data connection from %1: it is not the server",
                             {from.address});
    Engine().DeleteDataConnection();
    return AcceptOutcome::Refused;  // the listening socket keeps waiting for the server
  }
  data.SelectEvents(SocketEvents::kAll);
  Engine().DeleteListeningSocket();
  if (transferAnnounced_) Engine().ProtectDataConnection(data);
  return AcceptOutcome::Taken;
}

void CDataCommand::AcceptDataConnection(CEngineSocket& listening) {
  if (Data() != nullptr) {
    LogInfo("Already gotten DataSock\r\n");
    Finish(CommandState::Failed);
    return;
  }
  switch (AcceptFrom(listening)) {
    case AcceptOutcome::Taken: BeginAcceptedTransfer(); return;
    case AcceptOutcome::Refused: return;
    case AcceptOutcome::Nothing: Finish(CommandState::Failed); return;
  }
}

bool CDataCommand::TakeWaitingDataConnection() {
  if (Data() != nullptr || Engine().ListeningSocket() == nullptr) return true;
  for (;;) {
    CEngineSocket* listening = Engine().ListeningSocket();
    if (listening == nullptr) return Data() != nullptr;
    switch (AcceptFrom(*listening)) {
      case AcceptOutcome::Taken: BeginAcceptedTransfer(); return StillRunning();
      case AcceptOutcome::Refused: continue;
      case AcceptOutcome::Nothing: return false;
    }
  }
}

void CDataCommand::BeginAcceptedTransfer() {
  if (!OpenTarget()) {
    Finish(CommandState::Failed);
    return;
  }
  ReportTransferStart();
  if (StillRunning() && abortRequested_) {
    abortRequested_ = false;
    Abort();
  }
}

void CDataCommand::OnConnected(CEngineSocket& socket) {
  if (&socket != Data() || !StillRunning()) return;
  dataPhase_ = true;
  Engine().ProtectDataConnection(socket);
  if (abortRequested_ || !OpenTarget() || !SendTransferCommand()) {
    Finish(CommandState::Failed);
    return;
  }
  ReportTransferStart();
  if (StillRunning()) stage_ = DataStage::TransferSent;
}

void CDataCommand::ReportTransferStart() {
  TransferEventInfo event;
  event.start = true;
  event.expectedSize = expectedSize_;
  event.cookie = Cookie();
  DescribeTransfer(event);
  Engine().SetTransferTotal(BytesAlreadyThere());
  pacer_.Restart();
  if (CEngineOwner* owner = Engine().Owner()) owner->TransferEvent(event);
}

void CDataCommand::ReportTransferEnd() {
  endNotified_ = true;
  TransferEventInfo event;
  event.cookie = Cookie();
  TransferEventInfo current;
  DescribeTransfer(current);
  event.index = current.index;
  if (CEngineOwner* owner = Engine().Owner()) owner->TransferEvent(event);
}

// ---- Notifications of the data sockets ----

void CDataCommand::OnClosed(CEngineSocket& socket) {
  if (&socket == Data()) {
    if (abortSent_) {
      // The server's replies to the abort end the command.
      Engine().DeleteDataConnection();
      LogInfo("Data socket closed\r\n");
    } else if (StillRunning()) {
      OnDataClosed();
    }
    return;
  }
  CFtpCommand::OnClosed(socket);
}

void CDataCommand::OnReadable(CEngineSocket& socket) {
  if (&socket == Data()) {
    if (StillRunning()) {
      OnDataReadable();
    } else {
      socket.Discard();
    }
    return;
  }
  CFtpCommand::OnReadable(socket);
}

void CDataCommand::OnSendComplete(CEngineSocket& socket) {
  if (&socket == Data() && StillRunning()) OnDataWritable();
}

void CDataCommand::OnSocketError(CEngineSocket& socket, int code, SocketPhase phase, bool shown) {
  CFtpCommand::OnSocketError(socket, code, phase, shown);
  const bool dataSocket = &socket == Data() || &socket == Engine().ListeningSocket();
  // A refused connect the user chose to retry is already connecting again; after an abort
  // the server's replies end the command.
  if (!dataSocket || !shown || !StillRunning() || abortSent_) return;
  // The socket is closed already and no close notification follows: what was still on
  // the way is lost, so the transfer cannot succeed.
  FailTransfer();
}

// ---- Progress ----

void CDataCommand::ReportActivity(EngineStatus status) {
  CEngineOwner* owner = Engine().Owner();
  if (owner != nullptr && owner->CurrentStatus() != status) Engine().ReportStatus(status);
}

bool CDataCommand::CountProgress(int64_t bytes, std::string_view localName, std::string_view remoteName) {
  Engine().SetTransferTotal(Engine().TransferTotal() + bytes);
  CEngineOwner* owner = Engine().Owner();
  if (owner == nullptr || !pacer_.Due()) return true;
  return owner->TransferProgress(expectedSize_, Engine().TransferTotal(), Cookie(), localName,
                                 remoteName) == 0;
}

void CDataCommand::FinalProgress(std::string_view localName, std::string_view remoteName) {
  // A stop asked for now comes too late to matter.
  if (CEngineOwner* owner = Engine().Owner()) {
    owner->TransferProgress(expectedSize_, Engine().TransferTotal(), Cookie(), localName, remoteName);
  }
}

// ---- Ending ----

void CDataCommand::Abort() {
  if (abortRequested_) return;
  abortRequested_ = true;
  CEngineSocket* control = Engine().ControlConnection();
  // Once the transfer command is out, only the server's answer to ABOR can end the
  // command: the server may have closed the data connection without a reply, or never
  // connected in active mode.
  if ((Data() == nullptr && stage_ != DataStage::TransferSent) || control == nullptr) return;
  // The Telnet "interrupt process" and "synch" before ABOR: IAC IP and IAC in line, then
  // the data mark as the urgent byte, so that a server reading inline urgent data sees
  // IAC IP IAC DM and one reading it apart finds the mark where the urgent pointer says.
  // TLS cannot carry an urgent byte: over TLS only ABOR goes.
  if (control->Tls() == nullptr) {
    const char interrupt[] = {'\xFF', '\xF4', '\xFF'};
    const char dataMark = '\xF2';
    control->Send(interrupt, sizeof interrupt);
    // The mark must not overtake in-line bytes still waiting in the send buffer.
    if (control->PendingSendBytes() == 0) {
      control->Send(&dataMark, 1, SocketFlags::kOutOfBand | SocketFlags::kDirect);
    } else {
      control->Send(&dataMark, 1);
    }
  }
  if (!SendLine("ABOR\r\n")) {
    Finish(CommandState::Failed);
    return;
  }
  // Before the transfer command went out only ABOR itself is answered.
  if (stage_ != DataStage::TransferSent) transferReplied_ = true;
  abortSent_ = true;
  stage_ = DataStage::AborSent;
  // A server that waits for the rest of an upload, or that does not look at the control
  // connection while it sends, learns of the abort only from the data connection's end.
  DropDataSockets();
}

void CDataCommand::FailTransfer() {
  if (stage_ == DataStage::TransferSent && !transferReplied_ && !abortRequested_) {
    Abort();
    if (abortSent_ || !StillRunning()) return;
  }
  Finish(CommandState::Failed);
}

bool CDataCommand::Cancel() {
  if (!IsRunning()) return CFtpCommand::Cancel();
  if (Data() != nullptr || stage_ == DataStage::TransferSent) {
    Abort();
    return false;
  }
  abortRequested_ = true;
  // The preparation's reply is still due: it ends the command.
  if (preparing_) return false;
  if (stage_ == DataStage::Nothing) return CFtpCommand::Cancel();
  // The next set-up reply or the incoming connection ends the command.
  return false;
}

void CDataCommand::Abandon() {
  // What the data connection holds has arrived already: a retrieve keeps it for resuming.
  constexpr int kMostTurns = 4096;
  for (int turn = 0; turn < kMostTurns && StillRunning() && dataPhase_ && !abortSent_ && Data() != nullptr; ++turn) {
    const int64_t before = Engine().TransferTotal();
    OnDataReadable();
    if (Engine().TransferTotal() == before) break;
  }
  if (StillRunning()) Finish(CommandState::Failed);
}

void CDataCommand::DropDataSockets() {
  Engine().DeleteDataConnection();
  Engine().DeleteListeningSocket();
}

void CDataCommand::Finish(CommandState result) {
  if (InPump() || IsFinished() || IsDetached()) {
    CFtpCommand::Finish(result);
    return;
  }
  CloseTarget();
  DropDataSockets();
  if (!endNotified_) ReportTransferEnd();
  CFtpCommand::Finish(result);
}
