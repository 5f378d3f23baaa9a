#pragma once
// The head of a fresh queue: it reads whatever arrives on any engine socket and drops it.

#include "ftp/engine/session/FtpCommand.h"

class CIdleCommand final : public CFtpCommand {
 public:
  explicit CIdleCommand(CFtpEngine& engine);
  void OnReadable(CEngineSocket& socket) override;
};
