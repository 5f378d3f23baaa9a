/*
 * Runs a dialog modally, using a QPointer to learn whether it outlived exec().
 */
#include "framework/prompt/ModalDialog.h"

#include <QDialog>
#include <QPointer>

int RunModalDialog(QDialog* dialog) {
  const QPointer<QDialog> guard(dialog);
  const int result = dialog->exec();
  if (guard.isNull()) return QDialog::Rejected;
  delete guard.data();
  return result;
}
