/*
 * Turns each question of the item commands and transfers into a Qt window and its result into
 * plain standard types, so callers need no Qt. Most calls block in a modal loop until the user
 * answers, and a dismissed dialog becomes nullopt, an empty list or a no. The exception is the
 * warning with its own caption, which returns at once. Windows are parented to a QPointer, which
 * turns null if the parent widget is destroyed.
 */
#include "ftp/app/sitecommands/QtItemPrompter.h"

#include "ftp/app/sitecommands/ConflictBox.h"

#include "framework/help/HelpTopics.h"
#include "ftp/app/document/FtpDocTexts.h"
#include "ftp/app/itemcommands/ItemTexts.h"
#include "ftp/app/sitecommands/ItemDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
// The length is passed along with the data, so the conversion does not depend on a terminating
// zero.
const QString kCaption = QString::fromUtf8(ftp_doc_text::kProgramName.data(),
                                          static_cast<qsizetype>(ftp_doc_text::kProgramName.size()));

}  // namespace

// Enter answers Yes here, as Yes is the default button. Any result other than Yes counts as no.
bool CQtItemPrompter::AskYesNo(const std::string& question) {
  return QMessageBox::question(parent_, kCaption, Q(question), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

ConflictDecision CQtItemPrompter::AskConflict(const std::string& localPath, int64_t localSize, int64_t remoteSize,
                                              bool canResume) {
  CConflictBox box(parent_, localPath, localSize, remoteSize, canResume);
  return box.Ask();
}

std::optional<std::string> CQtItemPrompter::AskFolderName(const std::string& caption, const std::string& prompt,
                                                          const std::vector<std::string>& recent) {
  CRecentTextDialog dialog(Q(caption), Q(prompt), recent, parent_);
  dialog.SetHelpTopic(QStringLiteral("ftp/item-dialogs.html#folder-name"));
  // Replaces the general help text that the dialog's constructor gave the entry.
  dialog.Entry()->setWhatsThis(QObject::tr("The folder's name, or its whole path from the site's top "
                                           "(/pub/docs). The list holds the names you used before."));
  // OK on an empty entry counts as Cancel. Text() trims, so "  " gives nullopt and " docs " gives
  // "docs".
  if (dialog.exec() != QDialog::Accepted || dialog.Text().empty()) return std::nullopt;
  return dialog.Text();
}

std::optional<std::string> CQtItemPrompter::AskSystemCommand(const std::vector<std::string>& recent) {
  CRecentTextDialog dialog(QObject::tr("System Command"), Q(ItemText(kSystemCommandPrompt)), recent, parent_);
  dialog.SetHelpTopic(QStringLiteral("ftp/item-dialogs.html#system-command"));
  dialog.Entry()->setWhatsThis(QObject::tr("A command the server runs for you, sent with SITE (HELP "
                                           "lists what it knows). The list holds the commands you sent before."));
  if (dialog.exec() != QDialog::Accepted || dialog.Text().empty()) return std::nullopt;
  return dialog.Text();
}

std::vector<std::string> CQtItemPrompter::AskFilesToSend(const std::string& caption) {
  QFileDialog dialog(parent_, Q(caption), QDir::homePath());
  // Allows several files to be picked, but only ones that exist.
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  std::vector<std::string> paths;
  if (dialog.exec() != QDialog::Accepted) return paths;
  for (const QString& file : dialog.selectedFiles()) paths.push_back(file.toStdString());
  return paths;
}

// The sheet holds the apply callback while it is open, so permissions can be applied before this
// call returns; whatever the callback uses must last until then.
void CQtItemPrompter::ShowProperties(const PropertiesRequest& request) {
  CItemPropertiesSheet sheet(request, parent_);
  framework::SetHelpTopic(&sheet, QStringLiteral("ftp/item-dialogs.html#properties"));
  sheet.DoModal();
}

void CQtItemPrompter::ShowWarning(const std::string& text) {
  QMessageBox::warning(parent_, kCaption, Q(text));
}

// The box lives on the heap because it outlasts this call; WA_DeleteOnClose frees it when the user
// closes it. A box on the stack would vanish at once.
void CQtItemPrompter::ShowWarning(const std::string& caption, const std::string& text) {
  // Shown without waiting: the transfers and the scans go on behind it.
  auto* box = new QMessageBox(QMessageBox::Warning, Q(caption), Q(text), QMessageBox::Ok, parent_);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

// No is the default, so a stray Enter does not cancel the session. The box belongs to the widget
// passed in, not to parent_.
bool CQtItemPrompter::AskCancelSession(QWidget* parent) {
  return QMessageBox::question(parent, kCaption, Q(ItemText(kCancelAgain)), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

// The caller picks the button Enter presses, which lets it put No first where a yes would be
// costly.
bool CQtTransferPrompter::AskYesNo(const std::string& text, bool yesIsDefault) {
  return QMessageBox::question(parent_, kCaption, Q(text), QMessageBox::Yes | QMessageBox::No,
                               yesIsDefault ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> CQtTransferPrompter::AskSaveAs(const std::string& proposedName,
                                                          const std::string& folder) {
  QFileDialog dialog(parent_, QObject::tr("Save as..."), Q(folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Accepts a name that does not exist yet. For one that does, Qt's save dialog asks about
  // replacing it before it closes.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The proposed name is preselected in the folder given above; the answer is the full path, which
  // may lie in another folder.
  dialog.selectFile(Q(proposedName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

void CQtTransferPrompter::ShowMessage(const std::string& text) { QMessageBox::warning(parent_, kCaption, Q(text)); }
