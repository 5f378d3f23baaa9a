/*
 * Puts the login's questions to the user as modal dialogs and reports whether they were answered.
 * The password and login questions share AskModally, which writes the answer back into the
 * caller's record only when the dialog was accepted. The plain-login question is a message box
 * with Yes and No.
 */
#include "ftp/app/loginprompt/QtLoginPrompter.h"

#include "framework/prompt/ModalDialog.h"
#include "ftp/app/loginprompt/LoginDialogs.h"

#include <QApplication>
#include <QMessageBox>

#include <optional>
#include <utility>

namespace {

// The answer is taken while the dialog still exists: RunModalDialog deletes it on return.
template <typename Dialog, typename Answer>
bool AskModally(Answer& answer, QWidget* owner) {
  auto* dialog = new Dialog(answer, owner);
  std::optional<Answer> given;
  // After a cancel `given` stays empty, so the caller's record keeps its old contents.
  QObject::connect(dialog, &QDialog::accepted, [&] { given = dialog->Result(); });
  if (RunModalDialog(dialog) != QDialog::Accepted || !given) return false;
  answer = std::move(*given);
  return true;
}

}  // namespace

// With no active window either, this is null and the dialog has no parent.
QWidget* CQtLoginPrompter::Owner() const { return parent_ != nullptr ? parent_ : QApplication::activeWindow(); }

bool CQtLoginPrompter::AskPassword(PasswordPrompt& prompt) {
  return AskModally<CPasswordDialog>(prompt, Owner());
}

bool CQtLoginPrompter::AskLogin(LoginCredentials& credentials) {
  return AskModally<CLoginDialog>(credentials, Owner());
}

bool CQtLoginPrompter::AllowPlainLogin(const PlainLoginPrompt& prompt) {
  auto* box = new QMessageBox(QMessageBox::Warning, QObject::tr("No TLS"),
                              QString::fromStdString(PlainLoginQuestion(prompt)), QMessageBox::Yes | QMessageBox::No,
                              Owner());
  // Refusing is what a press of Enter does: the safe answer.
  box->setDefaultButton(QMessageBox::No);
  // Only Yes allows the plain login; every other result refuses it.
  return RunModalDialog(box) == QMessageBox::Yes;
}
