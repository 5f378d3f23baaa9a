#pragma once
// PWD: asks the server where it is and keeps the answer as the engine's current folder.

#include "ftp/engine/session/FtpCommand.h"

#include <optional>
#include <string>

class CPwdCommand final : public CFtpCommand {
 public:
  // notify: tell the owner the folder. expected: the folder a CWD just before should have
  // reached; when the engine already knows it is there, nothing is sent.
  CPwdCommand(CFtpEngine& engine, bool notify, std::optional<std::string> expected);

  int TypeId() const override { return kTypeIdPwd; }
  void Start() override;
  void OnReply(int code, std::string_view line) override;
  bool Cancel() override;

  // The folder of a 257 line: the text between its first pair of double quotes, a doubled
  // quote inside standing for one. None when the line has no closing quote.
  static std::optional<std::string> FolderFromReply(std::string_view line);

 private:
  enum class Step { NotStarted, AwaitingReply, Done };

  void OnFolderReply(std::string_view line);
  void OnRefused(std::string_view line);
  void SetStep(Step step) { step_ = step; }
  void End(CommandState result);

  const bool notify_;
  const std::optional<std::string> expected_;
  bool cancelled_ = false;
  Step step_ = Step::NotStarted;
};
