#pragma once
// SITE: sends a server-specific command. With multi-reply the command collects whatever
// lines come until the next request is queued.

#include "ftp/engine/session/FtpCommand.h"

#include <string>

class CSiteCommand final : public CFtpCommand {
 public:
  CSiteCommand(CFtpEngine& engine, std::string text, bool multiReply, int32_t cookie);

  void Start() override;
  void OnReply(int code, std::string_view line) override;
  bool IsDone() const override;
  void Complete() override;

 private:
  enum class Step { NotStarted, AwaitingReply, Collecting, Done };

  static CommandState ResultOf(int finalCode);
  void End(CommandState result);

  const std::string text_;
  const bool multiReply_;
  int lastFinalCode_ = 0;
  Step step_ = Step::NotStarted;
};
