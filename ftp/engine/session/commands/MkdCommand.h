#pragma once
// MKD: makes each folder of a name list in turn.

#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/session/NameList.h"

class CMkdCommand final : public CFtpCommand {
 public:
  // Each name is cut to the part after its last backslash.
  CMkdCommand(CFtpEngine& engine, const CNameList& names);

  void Start() override;
  void OnReply(int code, std::string_view line) override;

 private:
  void SendNextOrEnd(CommandState resultWhenExhausted);
  void End(CommandState result);

  CNameList names_;
};
