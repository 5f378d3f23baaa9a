#pragma once
// The two questions a login may have to ask the user. The program shows them as modal
// dialogs; tests answer from a script. Each returns false for Cancel.

#include <string>

// What the password prompt shows and edits.
struct PasswordPrompt {
  std::string user;  // the firewall user ID for the firewall, else the user name
  std::string host;  // the firewall host for the firewall, else the site's host
  std::string password;
  bool remember = false;
};

// What the login dialog shows and edits: both pairs of fields, so that toggling
// "Anonymous FTP" can switch between them.
struct LoginCredentials {
  std::string host;
  std::string userName;
  std::string password;
  std::string anonymousUserName;
  std::string anonymousPassword;
  bool anonymous = false;
  bool remember = false;
};

// A server that spoke TLS before offers none now: someone between may have taken it away.
struct PlainLoginPrompt {
  std::string host;
  int port = 21;
};

class CLoginPrompter {
 public:
  virtual ~CLoginPrompter() = default;
  // "Please enter a password for %s on %s."
  virtual bool AskPassword(PasswordPrompt& prompt) = 0;
  // "Login for %s."
  virtual bool AskLogin(LoginCredentials& credentials) = 0;
  // The passphrase of an SSH key file; never kept. Nobody to ask gives none.
  virtual bool AskPassphrase(const std::string& /*keyFile*/, std::string& /*passphrase*/) { return false; }
  // Whether to log in without TLS all the same; a prompter that cannot ask refuses.
  virtual bool AllowPlainLogin(const PlainLoginPrompt& prompt) {
    (void)prompt;
    return false;
  }
};

// The text of that question: it names the risk.
std::string PlainLoginQuestion(const PlainLoginPrompt& prompt);
