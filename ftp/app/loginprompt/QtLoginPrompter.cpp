#include "ftp/app/loginprompt/QtLoginPrompter.h"

#include "ftp/app/loginprompt/LoginDialogs.h"

#include <QApplication>

QWidget* CQtLoginPrompter::Owner() const { return parent_ != nullptr ? parent_ : QApplication::activeWindow(); }

bool CQtLoginPrompter::AskPassword(PasswordPrompt& prompt) {
  CPasswordDialog dialog(prompt, Owner());
  if (dialog.exec() != QDialog::Accepted) return false;
  prompt = dialog.Result();
  return true;
}

bool CQtLoginPrompter::AskLogin(LoginCredentials& credentials) {
  CLoginDialog dialog(credentials, Owner());
  if (dialog.exec() != QDialog::Accepted) return false;
  credentials = dialog.Result();
  return true;
}
