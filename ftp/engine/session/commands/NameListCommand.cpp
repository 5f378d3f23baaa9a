/*
 * Works through its own copy of the names, one command at a time: Start sends the first, and each
 * reply that allows it sends the next.
 */
#include "ftp/engine/session/commands/NameListCommand.h"

#include "ftp/engine/session/FtpEngine.h"

CNameListCommand::CNameListCommand(CFtpEngine& engine, const CNameList& names, int32_t cookie)
    : CFtpCommand(engine, cookie) {
  names_.CopyNames(names);
}

void CNameListCommand::Start() {
  Engine().ReportStatus(EngineStatus::Busy);
  MarkRunning();
  SendNextOrEnd(CommandState::Failed);
}

// The caller passes the result that holds if no name is left, so the last reply decides: 550 then
// 250 succeeds, 250 then 550 fails. An empty list fails at Start.
void CNameListCommand::SendNextOrEnd(CommandState resultWhenExhausted) {
  const CNameList::Entry* next = names_.Take(true);
  if (next == nullptr) {
    Finish(resultWhenExhausted);
    return;
  }
  current_ = next->name;
  if (!SendVerb(Verb(), next->name)) Finish(CommandState::Failed);
}

void CNameListCommand::OnReply(int code, std::string_view line) {
  if (LogIfNotFinal(code, line)) return;
  if (code == 250) {
    LogReply(line);
    SendNextOrEnd(CommandState::Succeeded);
  } else if (code == 550) {
    LogReplyError(line);
    ReportRefusal(Action(), current_, line);
    SendNextOrEnd(CommandState::Failed);
  } else {
    LogReplyError(line);
    if (code >= 500) ReportRefusal(Action(), current_, line);
    Finish(CommandState::Failed);
  }
}
