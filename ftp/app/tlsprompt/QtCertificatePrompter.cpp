/*
 * Puts a certificate or host key question to the user and returns the answer. Both methods build a
 * dialog, copy its choice when the finished signal arrives, run it modally and return the copy.
 */
#include "ftp/app/tlsprompt/QtCertificatePrompter.h"

#include "framework/prompt/ModalDialog.h"
#include "ftp/app/tlsprompt/CertificateDialog.h"
#include "ftp/app/tlsprompt/HostKeyDialog.h"

#include <QApplication>

TrustChoice CQtCertificatePrompter::AskTrust(const CertificatePrompt& prompt) {
  auto* dialog = new CCertificateDialog(prompt, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  // The choice is taken while the dialog still exists: RunModalDialog deletes it on return.
  TrustChoice choice = TrustChoice::Refuse;
  QObject::connect(dialog, &QDialog::finished, [&] { choice = dialog->Choice(); });
  RunModalDialog(dialog);
  return choice;
}

TrustChoice CQtCertificatePrompter::AskHostKey(const HostKeyPrompt& prompt) {
  auto* dialog = new CHostKeyDialog(prompt, parent_ != nullptr ? parent_ : QApplication::activeWindow());
  // Refuse stands unless the finished signal brings another choice.
  TrustChoice choice = TrustChoice::Refuse;
  QObject::connect(dialog, &QDialog::finished, [&] { choice = dialog->Choice(); });
  RunModalDialog(dialog);
  return choice;
}
