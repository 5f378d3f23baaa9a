#pragma once
// QUIT: ends the session. The command waits for both the server's 221 and the close of
// the control connection, in either order, and disconnects the engine once.

#include "ftp/engine/session/FtpCommand.h"

class CQuitCommand final : public CFtpCommand {
 public:
  explicit CQuitCommand(CFtpEngine& engine);

  void Start() override;
  void OnReply(int code, std::string_view line) override;
  void OnClosed(CEngineSocket& socket) override;
  // Whatever the result, the session's sockets go.
  void Finish(CommandState result) override;

 private:
  void EndIfBothSeen();

  bool goodbyeSeen_ = false;
  bool closeSeen_ = false;
};
