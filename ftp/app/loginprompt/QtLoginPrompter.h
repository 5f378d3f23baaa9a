#pragma once
// The login's questions as modal dialogs over the window that has the focus.

#include "ftp/engine/session/login/LoginPrompter.h"

class QWidget;

class CQtLoginPrompter final : public CLoginPrompter {
 public:
  // `parent` is borrowed and may be null (then the active window owns the dialogs).
  explicit CQtLoginPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  bool AskPassword(PasswordPrompt& prompt) override;
  bool AskLogin(LoginCredentials& credentials) override;
  bool AllowPlainLogin(const PlainLoginPrompt& prompt) override;

 private:
  QWidget* Owner() const;

  QWidget* parent_;
};
