#pragma once
// Shows a server certificate that did not verify: why, whose it is, who issued it, how long
// it is valid and its SHA-256 fingerprint, for the user to compare with what the server's
// owner published. Cancel is the default: going on must be a choice.

#include "ftp/engine/security/CertificatePrompter.h"

#include <QDialog>

class QCheckBox;

class CCertificateDialog final : public QDialog {
 public:
  explicit CCertificateDialog(const CertificatePrompt& prompt, QWidget* parent = nullptr);
  // What the user chose; Refuse unless the dialog was accepted.
  TrustChoice Choice() const;

 private:
  QCheckBox* always_;
};
