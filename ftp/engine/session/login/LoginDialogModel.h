#pragma once
// The login dialog's behaviour without its widgets: two edit fields that show either the
// named pair (user name, password) or the anonymous pair, switched by "Anonymous FTP".

#include "ftp/engine/session/login/LoginPrompter.h"

#include <string>

class CLoginDialogModel {
 public:
  explicit CLoginDialogModel(LoginCredentials credentials);

  // What the two fields show now.
  const std::string& UserField() const { return userField_; }
  const std::string& PasswordField() const { return passwordField_; }
  void SetUserField(std::string text) { userField_ = std::move(text); }
  void SetPasswordField(std::string text) { passwordField_ = std::move(text); }

  bool Anonymous() const { return credentials_.anonymous; }
  // Stores what the fields hold into the pair being left, then shows the other pair.
  void SetAnonymous(bool anonymous);
  // The anonymous password is an e-mail address, shown in clear; a named one is masked.
  bool PasswordMasked() const { return !credentials_.anonymous; }
  // Remembering applies to named passwords only.
  bool RememberEnabled() const { return !credentials_.anonymous; }
  bool Remember() const { return credentials_.remember; }
  void SetRemember(bool remember) { credentials_.remember = remember; }

  // "Login for %s." with the host.
  std::string Title() const;
  // The credentials with the fields stored into the pair shown (for OK).
  LoginCredentials Result() const;

 private:
  void StoreFields(LoginCredentials& into) const;
  void ShowFields();

  LoginCredentials credentials_;
  std::string userField_;
  std::string passwordField_;
};
