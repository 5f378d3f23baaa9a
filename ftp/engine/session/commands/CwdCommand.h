/*
 * Start sends the command unless the folder is already current, and OnReply settles the result.
 * Cancelling while the reply is awaited only sets a mark and returns false, because the server may
 * still move; OnEntered then deals with that.
 */
#pragma once
// CWD: enters a folder on the server.

#include "ftp/engine/session/FtpCommand.h"

#include <string>

class CCwdCommand final : public CFtpCommand {
 public:
  CCwdCommand(CFtpEngine& engine, std::string folder, int32_t cookie);

  int TypeId() const override { return kTypeIdCwd; }
  void Start() override;
  void OnReply(int code, std::string_view line) override;
  bool Cancel() override;

  const std::string& Folder() const { return folder_; }

 private:
  enum class Step { NotStarted, AwaitingReply, Done };

  void OnEntered(std::string_view line);
  void OnRefused(std::string_view line);
  void SetStep(Step step) { step_ = step; }
  void End(CommandState result);

  const std::string folder_;
  bool cancelled_ = false;
  Step step_ = Step::NotStarted;
};
