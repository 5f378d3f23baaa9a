#include "ftp/engine/session/commands/QuitCommand.h"

#include "ftp/engine/session/FtpEngine.h"

CQuitCommand::CQuitCommand(CFtpEngine& engine) : CFtpCommand(engine) {}

void CQuitCommand::Start() {
  Engine().ReportStatus(EngineStatus::Busy);
  MarkRunning();
  if (!SendLine("QUIT\r\n")) Finish(CommandState::Failed);
}

void CQuitCommand::OnReply(int code, std::string_view line) {
  if (LogIfNotFinal(code, line)) return;
  if (code != 221) {
    LogReplyError(line);
    Finish(CommandState::Failed);
    return;
  }
  LogReply(line);
  goodbyeSeen_ = true;
  EndIfBothSeen();
}

void CQuitCommand::OnClosed(CEngineSocket& socket) {
  if (&socket != Engine().ControlConnection() || !IsRunning()) return;
  closeSeen_ = true;
  // The goodbye may still wait unread in front of the close.
  if (!goodbyeSeen_) ReadReplies();
  if (!IsRunning()) return;
  if (!goodbyeSeen_) {
    // Closed without a goodbye: the session is over all the same, but QUIT did not get
    // its answer.
    LogInfo("Connection closed\r\n");
    Finish(CommandState::Failed);
    return;
  }
  EndIfBothSeen();
}

void CQuitCommand::EndIfBothSeen() {
  if (!goodbyeSeen_ || !closeSeen_) return;
  LogInfo("Connection closed\r\n");
  Engine().DeleteControlConnection();
  Engine().SetConnected(false, std::string(), false);
  Engine().ReportStatus(EngineStatus::Disconnected, 1);
  Finish(CommandState::Succeeded);
}

void CQuitCommand::Finish(CommandState result) {
  if (IsFinished() || IsDetached()) return;
  Engine().DeleteDataConnection();
  Engine().DeleteListeningSocket();
  Engine().DeleteControlConnection();
  // Without its control connection the engine is not logged in, however QUIT ended.
  if (Engine().IsConnected()) Engine().SetConnected(false, std::string(), false);
  CFtpCommand::Finish(result);
}
