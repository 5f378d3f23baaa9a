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
  const std::string_view word = text.substr(0, text.find_first_of(" \r\n"));
  if (word.empty()) return std::nullopt;
  return std::string(word);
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
  // An answer without a word tells nothing, like a refusal.
  if (const std::optional<std::string> word = SystemWord(line)) Engine().ReportSystemWord(*word);
  Finish(CommandState::Succeeded);
}
