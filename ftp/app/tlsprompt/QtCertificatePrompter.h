#pragma once
// The certificate and host key questions as modal dialogs over the window that has the focus.

#include "ftp/engine/security/CertificatePrompter.h"

class QWidget;

class CQtCertificatePrompter final : public CCertificatePrompter {
 public:
  // `parent` is borrowed and may be null (then the active window owns the dialog).
  explicit CQtCertificatePrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  TrustChoice AskTrust(const CertificatePrompt& prompt) override;
  TrustChoice AskHostKey(const HostKeyPrompt& prompt) override;

 private:
  QWidget* parent_;
};
