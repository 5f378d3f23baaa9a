#pragma once
// MKD: makes each folder of a name list in turn; the first refusal ends the command.

#include "ftp/engine/session/commands/NameListCommand.h"

class CMkdCommand final : public CNameListCommand {
 public:
  // Each name is cut to the part after its last backslash.
  CMkdCommand(CFtpEngine& engine, const CNameList& names, int32_t cookie = kNoCookie);

  void OnReply(int code, std::string_view line) override;

 protected:
  std::string_view Verb() const override { return "MKD "; }
  std::string_view Action() const override { return "make the folder"; }
};
