/*
 * Turns names into server paths and failed results into log lines for the commands built on this
 * base. A lost connection goes further than a refusal: the session is dropped, the engine marked
 * disconnected and the command finished as failed.
 */
#include "ftp/engine/sftp/SftpCommand.h"

#include "ftp/engine/session/FtpEngine.h"

CSftpCommand::CSftpCommand(CFtpEngine& engine, CSftpRequests& requests, int32_t cookie)
    : CFtpCommand(engine, cookie), requests_(requests) {}

std::string CSftpCommand::RemotePath(const std::string& name) const {
  // In folder /pub, "a" gives /pub/a and an empty name gives /pub; in / the slash is not doubled.
  if (!name.empty() && name.front() == '/') return name;
  const std::string folder = Engine().CurrentFolder().value_or(".");
  if (name.empty()) return folder;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void CSftpCommand::LogError(const std::string& text) { LogReplyError(text + "\r\n"); }

// After a refusal the caller still has to finish the command; after a loss it is finished already.
bool CSftpCommand::Check(const platform::SftpStatus& status) {
  if (status.ok) return true;
  if (status.connectionLost) {
    LostConnection(status.message);
  } else {
    LogError(status.message);
  }
  return false;
}

void CSftpCommand::LostConnection(const std::string& why) {
  LogError(why);
  LogError("The connection has been closed");
  requests_.DropSession();
  // The owner may reset the engine from inside this; the command is detached then.
  if (Engine().IsConnected()) Engine().SetConnected(false, std::string(), true);
  Finish(CommandState::Failed);
}
