#include "ftp/engine/session/commands/SiteCommand.h"

#include "ftp/engine/session/FtpEngine.h"

CSiteCommand::CSiteCommand(CFtpEngine& engine, std::string text, bool multiReply, int32_t cookie)
    : CFtpCommand(engine, cookie), text_(std::move(text)), multiReply_(multiReply) {}

void CSiteCommand::Start() {
  MarkRunning();
  if (text_.empty()) {
    End(CommandState::Failed);
    return;
  }
  step_ = Step::AwaitingReply;
  if (!SendVerb("SITE ", text_)) End(CommandState::Failed);
}

// Only a 2xx reply says the server did it: a refusal (4xx, 5xx) or a request for more
// (3xx) leaves the item as it was, and the caller must not show it changed.
CommandState CSiteCommand::ResultOf(int finalCode) {
  return finalCode >= 200 && finalCode < 300 ? CommandState::Succeeded : CommandState::Failed;
}

void CSiteCommand::OnReply(int code, std::string_view line) {
  if (code == 0) {
    LogServerMessage(line);
  } else {
    LogReply(line);
  }
  if (!IsFinalLine(code, line)) return;
  lastFinalCode_ = code;
  if (multiReply_) {
    step_ = Step::Collecting;
    // A request queued while the answer was still due came too early to end this command;
    // waiting for yet another one would hold that request up for good.
    if (Engine().PendingGroups() > 1) Complete();
    return;
  }
  End(ResultOf(code));
}

bool CSiteCommand::IsDone() const { return step_ == Step::Collecting; }

void CSiteCommand::Complete() {
  if (step_ == Step::Collecting) End(ResultOf(lastFinalCode_));
}

void CSiteCommand::End(CommandState result) {
  step_ = Step::Done;
  Finish(result);
}
