#pragma once
// SYST: asks the server for its system when the greeting did not tell.

#include "ftp/engine/session/FtpCommand.h"

#include <optional>
#include <string>

class CSystCommand final : public CFtpCommand {
 public:
  explicit CSystCommand(CFtpEngine& engine);

  void Start() override;
  void OnReply(int code, std::string_view line) override;

  // The word of a 215 line: from its fifth character up to the next blank or the line end
  // ("215 Windows_NT" is a whole answer). None when there is no word.
  static std::optional<std::string> SystemWord(std::string_view line);
};
