#pragma once
// Opens an SFTP session: the connection with its key exchange, the server's host key
// checked against known_hosts (and the user asked about one it does not vouch for), then
// the login methods the server offers, in OpenSSH's order: the agent, the key files, the
// password, keyboard-interactive. The log names each method tried, never a secret.

#include "ftp/engine/sftp/SftpCommand.h"
#include "platform/ssh/SshTypes.h"

#include <deque>
#include <string>

class CSftpLoginCommand final : public CSftpCommand {
 public:
  CSftpLoginCommand(CFtpEngine& engine, CSftpRequests& requests);
  int TypeId() const override { return kTypeIdLogin; }
  void Start() override;

 private:
  enum class Method { Agent, KeyFile, Password, KeyboardInteractive };
  struct Attempt {
    Method method;
    std::string keyFile;
    std::string passphrase;
  };

  void OnConnected(bool connected, const std::string& error, const platform::HostKeyInfo& key);
  void AskAboutKey(const platform::HostKeyInfo& key);
  void Authenticate();
  void PlanMethods(const platform::AuthMethods& methods);
  void NextMethod();
  void OnOutcome(const Attempt& attempt, platform::AuthOutcome outcome);
  // The password to try next: the site's for the first try, then the user's answer.
  bool NextPassword(std::string& password);
  void OpenFileChannel();
  void Fail(const std::string& why);

  std::string host_;
  uint16_t port_ = 22;
  std::string user_;
  std::deque<Attempt> attempts_;
  int passwordTries_ = 0;
  int passphraseTries_ = 0;
};
