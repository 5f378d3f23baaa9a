#include "ftp/engine/session/login/SystCommand.h"

#include "ftp/engine/session/FtpEngine.h"

CSystCommand::CSystCommand(CFtpEngine& engine) : CFtpCommand(engine) {}

void CSystCommand::Start() {
  Engine().ReportStatus(EngineStatus::Busy);
  MarkRunning();
  if (Engine().HostTypeKnown()) {
    Finish(CommandState::Succeeded);
    return;
  }
  if (!SendVerb("SYST", {})) Finish(CommandState::Failed);
}

std::optional<std::string> CSystCommand::SystemWord(std::string_view line) {
  if (line.size() <= 4) return std::nullopt;
  const std::string_view text = line.substr(4);
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(0, blank));
}

void CSystCommand::OnReply(int code, std::string_view line) {
  if (LogIfNotFinal(code, line)) return;
  if (code != 215) {
    // A server that will not tell its system does not stop the login's group.
    LogReplyError(line);
    Finish(CommandState::Succeeded);
    return;
  }
  LogReply(line);
  const std::optional<std::string> word = SystemWord(line);
  if (!word) {
    Finish(CommandState::Failed);
    return;
  }
  Engine().ReportSystemWord(*word);
  Finish(CommandState::Succeeded);
}
