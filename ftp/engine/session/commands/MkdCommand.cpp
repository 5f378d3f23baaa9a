#include "ftp/engine/session/commands/MkdCommand.h"

#include "ftp/engine/session/FtpEngine.h"

CMkdCommand::CMkdCommand(CFtpEngine& engine, const CNameList& names) : CFtpCommand(engine) {
  names_.Resize(names.Size());
  for (size_t i = 0; i < names.Size(); ++i) {
    const CNameList::Entry* entry = names.Get(i);
    if (entry == nullptr) continue;
    const size_t slash = entry->name.rfind('\\');
    names_.Store(i, slash == std::string::npos ? entry->name : entry->name.substr(slash + 1));
  }
}

void CMkdCommand::Start() {
  Engine().ReportStatus(EngineStatus::Busy);
  MarkRunning();
  SendNextOrEnd(CommandState::Failed);
}

void CMkdCommand::SendNextOrEnd(CommandState resultWhenExhausted) {
  const CNameList::Entry* next = names_.Take(true);
  if (next == nullptr) {
    End(resultWhenExhausted);
    return;
  }
  if (!SendVerb("MKD ", next->name)) End(CommandState::Failed);
}

void CMkdCommand::OnReply(int code, std::string_view line) {
  if (LogIfNotFinal(code, line)) return;
  if (code == 257) {
    LogReply(line);
    SendNextOrEnd(CommandState::Succeeded);
  } else {
    LogReplyError(line);
    End(CommandState::Failed);
  }
}

void CMkdCommand::End(CommandState result) {
  Finish(result);
}
