#pragma once
// A command that sends one verb for every name of a list in turn. By default it goes on
// past names the server refuses with 550, and the result is that of the last name.

#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/session/NameList.h"

class CNameListCommand : public CFtpCommand {
 public:
  // The cookie is reported when the command ends (for requests that list nothing after it).
  CNameListCommand(CFtpEngine& engine, const CNameList& names, int32_t cookie = kNoCookie);

  void Start() override;
  void OnReply(int code, std::string_view line) override;

 protected:
  // The verb with its trailing blank, "DELE " or "RMD ".
  virtual std::string_view Verb() const = 0;
  // What the verb does, as a refusal names it: "delete", "remove the folder".
  virtual std::string_view Action() const = 0;
  // The name whose reply is due.
  const std::string& CurrentName() const { return current_; }
  // Sends the verb for the next name; with none left, ends with the given result.
  void SendNextOrEnd(CommandState resultWhenExhausted);

 private:
  CNameList names_;
  std::string current_;
};
