/*
 * Discards the input of any socket that becomes readable while this command handles it.
 */
#include "ftp/engine/session/commands/IdleCommand.h"

#include "ftp/engine/session/EngineSocket.h"

CIdleCommand::CIdleCommand(CFtpEngine& engine) : CFtpCommand(engine) {}

void CIdleCommand::OnReadable(CEngineSocket& socket) { socket.Discard(); }
