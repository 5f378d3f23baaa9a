#pragma once
// Shows an SSH server's host key that known_hosts does not vouch for: its type and SHA256
// fingerprint as OpenSSH prints them, for the user to compare with what the server's owner
// published. Cancel is the default. A key that differs from the one on file is only shown
// with its warning: that question has no way to go on.

#include "ftp/engine/security/CertificatePrompter.h"

#include <QDialog>

class QCheckBox;

class CHostKeyDialog final : public QDialog {
 public:
  explicit CHostKeyDialog(const HostKeyPrompt& prompt, QWidget* parent = nullptr);
  // What the user chose; Refuse unless the dialog was accepted (and always for a changed key).
  TrustChoice Choice() const;

 private:
  bool changed_;
  QCheckBox* always_ = nullptr;
};
