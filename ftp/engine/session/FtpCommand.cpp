#include "ftp/engine/session/FtpCommand.h"

#include "ftp/engine/session/EngineSocket.h"
#include "ftp/engine/session/FtpEngine.h"

namespace {

const char kPasswordMask[] = "********";

}  // namespace

CFtpCommand::CFtpCommand(CFtpEngine& engine, int32_t cookie) : engine_(engine), cookie_(cookie) {}

CFtpCommand::~CFtpCommand() = default;

void CFtpCommand::AssignGroup(int32_t groupId, QueueKind kind) {
  groupId_ = groupId;
  kind_ = kind;
}

void CFtpCommand::SetInDialog(bool inDialog) {
  if (inDialog == inDialog_) return;
  inDialog_ = inDialog;
  if (inDialog) {
    question_.emplace(engine_);
  } else {
    question_.reset();
  }
}

void CFtpCommand::ChangeState(CommandState state) { state_ = state; }

void CFtpCommand::MarkRunning() {
  if (state_ == CommandState::Queued) ChangeState(CommandState::Running);
}

void CFtpCommand::Finish(CommandState result) {
  if (inPump_) {
    deferredResult_ = result;
    return;
  }
  if (IsFinished() || detached_) return;
  ChangeState(result == CommandState::Succeeded ? CommandState::Succeeded : CommandState::Failed);
  engine_.ReportStatus(engine_.IsConnected() ? EngineStatus::Idle : EngineStatus::Disconnected);
  engine_.OnCommandFinished(*this);
}

void CFtpCommand::ReplayDeferredFinish() {
  if (!deferredResult_) return;
  const CommandState result = *deferredResult_;
  deferredResult_.reset();
  Finish(result);
}

SiteSettings* CFtpCommand::GetSite() const {
  return engine_.Owner() != nullptr ? engine_.Owner()->GetSite() : nullptr;
}

void CFtpCommand::OnSocketError(CEngineSocket& socket, int, SocketPhase, bool shown) {
  if (!shown) return;  // the user chose Retry: the socket connects again by itself
  engine_.ReportStatus(EngineStatus::Error);
  // A failed socket is closed and no close notification follows; for the control
  // connection that is the end of the session, and waiting for its close would be endless.
  if (&socket == engine_.ControlConnection()) OnClosed(socket);
}

void CFtpCommand::OnTlsFailed(CEngineSocket& socket, const std::string& reason) {
  LogReplyError("TLS negotiation failed: " + reason + "\r\n");
  if (&socket == engine_.ControlConnection()) OnClosed(socket);
}

void CFtpCommand::OnClosed(CEngineSocket& socket) {
  if (&socket != engine_.ControlConnection()) return;
  controlClosed_ = true;
  // A command inside a dialog reports the loss when the dialog has closed.
  if (!inDialog_) engine_.SetConnected(false, std::string(), true);
}

void CFtpCommand::OnReadable(CEngineSocket& socket) {
  if (&socket == engine_.ControlConnection()) ReadReplies();
}

bool CFtpCommand::Cancel() {
  if (IsRunning()) Finish(CommandState::Failed);
  return true;
}

int CFtpCommand::ReadReplies() {
  CEngineSocket* control = engine_.ControlConnection();
  // A modal prompt inside a handler runs a nested loop; the outer read goes on afterwards.
  if (control == nullptr || reading_) return 0;
  reading_ = true;
  int handled = 0;
  const CReplyReader::LineHandler onLine = [&](int code, std::string_view line) {
    ++handled;
    if (IsFinished()) {
      // Lines after the end of this command's reply only go to the log: acting on them
      // would take a stale answer for a new one.
      if (code == 0) {
        LogServerMessage(line);
      } else {
        LogReply(line);
      }
      return !detached_;
    }
    OnReply(code, line);
    // A new attempt's connection does not inherit the old one's unread lines.
    return !IsFinished() && !detached_ && engine_.ControlConnection() == control;
  };
  for (;;) {
    const std::span<char> space = reader_.Space();
    const int64_t got = control->Receive(space.data(), space.size());
    if (got <= 0) break;
    if (!reader_.Commit(static_cast<size_t>(got), onLine)) break;
    // The handler may have replaced or dropped the control connection.
    if (engine_.ControlConnection() != control) break;
  }
  reading_ = false;
  return handled;
}

void CFtpCommand::OnReply(int, std::string_view) {}

bool CFtpCommand::SendVerb(std::string_view verb, std::string_view argument, ArgumentLog argumentLog) {
  // Checked whole first, so that a refused argument leaves no half line on the wire.
  std::string whole(verb);
  whole += argument;
  if (!engine_.CheckSendable(whole)) return false;
  // One write: some servers read one command per packet, and the socket sends at once.
  whole += "\r\n";
  if (!engine_.SendCommand(whole, false, false)) return false;
  // Logged in pieces, so that a password shows only as its mask.
  CLogSink& log = engine_.Log();
  log.LogCategory(LogCategory::Client);
  log.LogWrite(verb);
  if (!argument.empty()) {
    if (argumentLog == ArgumentLog::Masked) {
      log.LogWrite(kPasswordMask);
    } else {
      log.LogWrite(argument);
    }
  }
  log.LogWrite("\r\n");
  return true;
}

bool CFtpCommand::SendLine(std::string_view line) { return engine_.SendCommand(line, true, true); }

void CFtpCommand::LogReply(std::string_view line) { engine_.LogReply(line); }
void CFtpCommand::LogReplyError(std::string_view line) { engine_.LogReplyError(line); }

void CFtpCommand::LogServerMessage(std::string_view line) {
  engine_.Log().LogCategory(LogCategory::Message);
  engine_.Log().LogWrite(line);
}

void CFtpCommand::LogInfo(std::string_view text) {
  engine_.Log().LogCategory(LogCategory::Info);
  engine_.Log().LogWrite(text);
}

void CFtpCommand::ReportRefusal(std::string_view action, std::string_view item, std::string_view line) {
  std::string_view reply = line;
  while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.remove_suffix(1);
  EngineNotice notice;
  notice.kind = EngineNotice::Kind::Refused;
  notice.item = std::string(item);
  notice.reply = std::string(reply);
  notice.text = "The server refused to " + std::string(action) + " \"" + notice.item + "\": " + notice.reply;
  engine_.Notify(notice);
}

bool CFtpCommand::IsFinalLine(int code, std::string_view line) {
  return code != 0 && (line.size() < 4 || line[3] != '-');
}

bool CFtpCommand::LogIfNotFinal(int code, std::string_view line) {
  if (IsFinalLine(code, line)) return false;
  if (code == 0) {
    LogServerMessage(line);
  } else {
    LogReply(line);
  }
  return true;
}
