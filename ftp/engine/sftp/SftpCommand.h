#pragma once
// The base of the engine's SFTP commands. Work runs as jobs on the connection's SSH
// session; a job's result comes back on the loop and reaches the command only while it is
// still the one waiting for it (not detached, not finished, the session the same).

#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/sftp/SftpRequests.h"
#include "platform/ssh/SshSession.h"

#include <functional>
#include <memory>
#include <string>

class CSftpCommand : public CFtpCommand {
 public:
  CSftpCommand(CFtpEngine& engine, CSftpRequests& requests, int32_t cookie = kNoCookie);

 protected:
  template <typename Result>
  void Call(std::function<Result(platform::SftpClient&)> job, std::function<void(Result)> then) {
    platform::SshSession* session = requests_.Session();
    if (session == nullptr) {
      LostConnection("Not connected");
      return;
    }
    session->Run<Result>(std::move(job), [this, token = std::weak_ptr<int>(alive_), session, then](Result result) {
      if (token.expired() || IsDetached() || IsFinished() || requests_.Session() != session) return;
      // An answer is the server's sign of life for the engine's watch on silence.
      Engine().Touch();
      then(std::move(result));
    });
  }

  CSftpRequests& Requests() const { return requests_; }
  // A name of the current folder (or an absolute path) as a path on the server.
  std::string RemotePath(const std::string& name) const;
  // Logs a refused operation; a lost connection also ends the session. False for both.
  bool Check(const platform::SftpStatus& status);
  void LostConnection(const std::string& why);
  void LogError(const std::string& text);

 private:
  CSftpRequests& requests_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
