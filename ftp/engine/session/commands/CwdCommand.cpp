#include "ftp/engine/session/commands/CwdCommand.h"

#include "ftp/engine/session/FolderHooks.h"
#include "ftp/engine/session/FtpEngine.h"

CCwdCommand::CCwdCommand(CFtpEngine& engine, std::string folder, int32_t cookie)
    : CFtpCommand(engine, cookie), folder_(std::move(folder)) {}

void CCwdCommand::Start() {
  MarkRunning();
  Engine().ReportStatus(EngineStatus::Busy);
  if (Engine().IsCurrentFolder(folder_)) {
    End(CommandState::Succeeded);
    return;
  }
  SetStep(Step::AwaitingReply);
  if (!SendVerb("CWD ", folder_)) Finish(CommandState::Failed);
}

void CCwdCommand::OnReply(int code, std::string_view line) {
  if (code == 0) {
    LogServerMessage(line);
    return;
  }
  if (!IsFinalLine(code, line) || code == 225) {
    LogReply(line);
    return;
  }
  if (code == 250) {
    OnEntered(line);
  } else if (code == 550) {
    OnRefused(line);
  } else {
    LogReplyError(line);
    End(CommandState::Failed);
  }
}

void CCwdCommand::OnEntered(std::string_view line) {
  LogReply(line);
  if (!cancelled_) {
    End(CommandState::Succeeded);
    return;
  }
  // A newer navigation replaced this one after the server had moved: unless another CWD
  // is on its way, go back to where the client believes it is.
  const std::optional<std::string> believed = Engine().CurrentFolder();
  if (believed && !Engine().IsQueued(kTypeIdCwd)) Engine().ChangeFolder(believed);
  Engine().SetCurrentFolder(std::nullopt);
  End(CommandState::Failed);
}

void CCwdCommand::OnRefused(std::string_view line) {
  LogReplyError(line);
  if (CFolderHooks* hooks = Engine().FolderHooks()) hooks->FolderInaccessible(folder_);
  if (Engine().Owner() != nullptr) Engine().Owner()->LinkIsNotFolder(folder_);
  // With a PWD behind it the group goes on, so that the real folder is read back.
  End(Engine().NextIs(kTypeIdPwd) ? CommandState::Succeeded : CommandState::Failed);
}

bool CCwdCommand::Cancel() {
  if (step_ == Step::AwaitingReply) {
    cancelled_ = true;
    return false;
  }
  return CFtpCommand::Cancel();
}

void CCwdCommand::End(CommandState result) {
  SetStep(Step::Done);
  Finish(result);
}
