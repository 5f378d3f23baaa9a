/*
 * Asks the server for its folder with PWD and stores the answer in the engine. Start sends nothing
 * when the engine is already at the expected folder. OnReply hands a 257 to OnFolderReply and a
 * 550 to OnRefused; another final code fails the command. Cancelling during the wait only sets a
 * flag, so the reply is still taken in and the command then ends as Failed.
 */
#include "ftp/engine/session/commands/PwdCommand.h"

#include "ftp/engine/session/FolderHooks.h"
#include "ftp/engine/session/FtpEngine.h"

CPwdCommand::CPwdCommand(CFtpEngine& engine, bool notify, std::optional<std::string> expected)
    : CFtpCommand(engine), notify_(notify), expected_(std::move(expected)) {}

void CPwdCommand::Start() {
  Engine().ReportStatus(EngineStatus::Busy);
  MarkRunning();
  if (expected_ && Engine().IsCurrentFolder(*expected_)) {
    End(CommandState::Succeeded);
    return;
  }
  SetStep(Step::AwaitingReply);
  if (!SendLine("PWD\r\n")) Finish(CommandState::Failed);
}

std::optional<std::string> CPwdCommand::FolderFromReply(std::string_view line) {
  const size_t open = line.find('"');
  if (open == std::string_view::npos) return std::nullopt;
  std::string folder;
  for (size_t i = open + 1; i < line.size(); ++i) {
    if (line[i] != '"') {
      folder += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '"') {
      // In 257 "/a""b" the pair adds one quote and the extra step skips its second half, giving
      // /a"b.
      folder += '"';
      ++i;
    } else {
      return folder;
    }
  }
  return std::nullopt;
}

void CPwdCommand::OnReply(int code, std::string_view line) {
  if (LogIfNotFinal(code, line)) return;
  if (code == 257) {
    OnFolderReply(line);
  } else if (code == 550) {
    OnRefused(line);
  } else {
    LogReplyError(line);
    End(CommandState::Failed);
  }
}

void CPwdCommand::OnFolderReply(std::string_view line) {
  std::optional<std::string> folder = FolderFromReply(line);
  if (!folder) {
    LogReplyError(line);
    End(CommandState::Failed);
    return;
  }
  // The hooks come first so that an adjusted folder reaches both the engine and the owner.
  if (CFolderHooks* hooks = Engine().FolderHooks()) hooks->AdjustReportedFolder(*folder);
  Engine().SetCurrentFolder(*folder);
  // A cancelled command still updates the engine's folder above, but no longer tells the owner.
  if (notify_ && !cancelled_ && Engine().Owner() != nullptr) {
    Engine().Owner()->FolderChanged(*folder, Engine().IsQueued(kTypeIdCwd));
  }
  LogReply(line);
  End(cancelled_ ? CommandState::Failed : CommandState::Succeeded);
}

void CPwdCommand::OnRefused(std::string_view line) {
  // The server cannot tell where it is: go back to where the client believes it is. The
  // new navigation group cancels this one, which then only marks itself cancelled.
  const std::optional<std::string> believed = Engine().CurrentFolder();
  if (believed && !cancelled_) Engine().ChangeFolder(believed);
  Engine().SetCurrentFolder(std::nullopt);
  LogReplyError(line);
  // ChangeFolder above may have set cancelled_ through Cancel, so the flag is read again here.
  End(cancelled_ ? CommandState::Failed : CommandState::Succeeded);
}

bool CPwdCommand::Cancel() {
  if (step_ == Step::AwaitingReply) {
    cancelled_ = true;
    return false;
  }
  return CFtpCommand::Cancel();
}

void CPwdCommand::End(CommandState result) {
  SetStep(Step::Done);
  Finish(result);
}
