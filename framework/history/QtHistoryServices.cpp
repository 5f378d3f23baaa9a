/*
 * Carries out the transfer history's requests on the desktop: files go to the handler of their
 * type, and questions and errors appear as modal message boxes.
 */
#include "framework/history/QtHistoryServices.h"

#include "framework/prompt/ModalDialog.h"
#include "framework/text/ResText.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

bool CDesktopShellOpener::OpenWithShell(const std::string& path) {
  // fromLocalFile keeps characters such as '#' or '?' as part of the file name.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool CQtHistoryPrompter::ConfirmMoveToTrash(QWidget* parent, int count) {
  const QString question =
      count == 1 ? QStringLiteral("Move this file to the trash?")
                 : QStringLiteral("Move these %1 files to the trash?").arg(count);
  auto* box = new QMessageBox(QMessageBox::Question, QString::fromStdString(LoadResText(92)),
                              question, QMessageBox::Yes | QMessageBox::No, parent);
  // Enter pressed without thinking therefore leaves the files alone.
  box->setDefaultButton(QMessageBox::No);
  // Any result but Yes counts as a refusal.
  return RunModalDialog(box) == QMessageBox::Yes;
}

void CQtHistoryPrompter::ShowError(QWidget* parent, const std::string& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(LoadResText(92)),
                              QString::fromStdString(text), QMessageBox::Ok, parent);
  RunModalDialog(box);
}
