/*
 * Asks a transfer's questions with Qt boxes that block until the user answers. Each method turns
 * the Qt result into a plain value, so the caller sees no widget types.
 */
#include "ftp/app/transferhost/QtTransferPrompter.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

bool CQtTransferPrompter::AskYesNo(const std::string& text, bool yesIsDefault) {
  QMessageBox box(QMessageBox::Question, QObject::tr("Retrieving..."), Q(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
  // Closing the box without an answer counts as No.
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> CQtTransferPrompter::AskSaveAs(const std::string& proposedName,
                                                          const std::string& folder) {
  // The dialog does not ask about replacing an existing file; the chosen path is returned without
  // that question.
  const QString chosen = QFileDialog::getSaveFileName(
      parent_, QObject::tr("Save as..."), QDir(Q(folder)).filePath(Q(proposedName)), QString(),
      nullptr, QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  // An empty name means the user cancelled.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

void CQtTransferPrompter::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, QObject::tr("Retrieving..."), Q(text), QMessageBox::Ok, parent_);
  box.exec();
}
