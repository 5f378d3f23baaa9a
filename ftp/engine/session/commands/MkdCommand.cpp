/*
 * Reduces the names to their last parts before the base class copies them, then sends one MKD per
 * name, each after the previous 257. Other final replies end the command, and only codes from 500
 * are also reported as refusals.
 */
#include "ftp/engine/session/commands/MkdCommand.h"

namespace {

CNameList LastParts(const CNameList& names) {
  CNameList cut(names.Size());
  for (size_t i = 0; i < names.Size(); ++i) {
    const CNameList::Entry* entry = names.Get(i);
    if (entry == nullptr) continue;
    const size_t slash = entry->name.rfind('\\');
    // "a\b" becomes "b"; a name without a backslash stays whole.
    cut.Store(i, slash == std::string::npos ? entry->name : entry->name.substr(slash + 1));
  }
  return cut;
}

}  // namespace

CMkdCommand::CMkdCommand(CFtpEngine& engine, const CNameList& names, int32_t cookie)
    : CNameListCommand(engine, LastParts(names), cookie) {}

void CMkdCommand::OnReply(int code, std::string_view line) {
  if (LogIfNotFinal(code, line)) return;
  if (code == 257) {
    LogReply(line);
    SendNextOrEnd(CommandState::Succeeded);
  } else {
    LogReplyError(line);
    if (code >= 500) ReportRefusal(Action(), CurrentName(), line);
    Finish(CommandState::Failed);
  }
}
