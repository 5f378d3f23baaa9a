#pragma once
// A command that sends one verb for every name of a list, going on past names the server
// refuses with 550. The result is that of the last name.

#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/session/NameList.h"

class CNameListCommand : public CFtpCommand {
 public:
  CNameListCommand(CFtpEngine& engine, const CNameList& names);

  void Start() override;
  void OnReply(int code, std::string_view line) override;

 protected:
  // The verb with its trailing blank, "DELE " or "RMD ".
  virtual std::string_view Verb() const = 0;

 private:
  void SendNextOrEnd(CommandState resultWhenExhausted);
  void End(CommandState result);

  CNameList names_;
};
