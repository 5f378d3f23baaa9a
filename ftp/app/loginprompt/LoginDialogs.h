#pragma once
// The password prompt and the login dialog. Both only show and edit their record; what
// the fields mean, and how the anonymous box switches them, is the login dialog model's.

#include "ftp/engine/session/login/LoginDialogModel.h"
#include "ftp/engine/session/login/LoginPrompter.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Please enter a password for %s on %s.", a masked password and "&Remember Password".
class CPasswordDialog final : public QDialog {
 public:
  CPasswordDialog(const PasswordPrompt& prompt, QWidget* parent = nullptr);
  // The prompt with what the user typed.
  PasswordPrompt Result() const;

 private:
  PasswordPrompt prompt_;
  QLineEdit* password_;
  QCheckBox* remember_;
};

// "Login for %s.": user name, password, "&Anonymous FTP" and "&Remember Password".
class CLoginDialog final : public QDialog {
 public:
  CLoginDialog(const LoginCredentials& credentials, QWidget* parent = nullptr);
  LoginCredentials Result() const;

 private:
  void TakeFields();
  void ShowModel();

  CLoginDialogModel model_;
  QLineEdit* user_;
  QLineEdit* password_;
  QCheckBox* anonymous_;
  QCheckBox* remember_;
};
