/*
 * Turns each question of the site document into one modal dialog and its answer into a plain
 * value. The message boxes go through one helper, Ask, while the save path comes from the file
 * name prompter and a new site from the wizard's chooser. The calls block until the user has
 * answered. The file prompter and the password protector are held by reference, so both must
 * outlive this object.
 */
#include "ftp/app/program/QtDocPrompter.h"

#include "ftp/app/wizard/NewSiteChooser.h"
#include "ftp/app/wizard/NewSiteChooser.h"

#include <QMessageBox>

namespace {

constexpr const char* kCaption = "Orbelink FTP";

// Builds a fresh box for each call, so a parent changed through SetParent counts from the next
// question on. The text is read as UTF-8.
QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
                                QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, QString::fromLatin1(kCaption), QString::fromStdString(text), buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

CQtFtpDocPrompter::CQtFtpDocPrompter(QWidget* parent, DocumentFileType fileType, CFileNamePrompter& files,
                                     platform::CPasswordProtector& protector)
    : parent_(parent), fileType_(std::move(fileType)), files_(files), protector_(protector) {}

CDocumentPrompter::SaveAnswer CQtFtpDocPrompter::AskSaveChanges(const std::string& documentName) {
  switch (Ask(parent_, QMessageBox::Question, "Save changes to " + documentName + "?",
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return SaveAnswer::Yes;
    case QMessageBox::No: return SaveAnswer::No;
    // Escape and closing the window count as Cancel here, so neither loses the changes.
    default: return SaveAnswer::Cancel;
  }
}

std::optional<std::string> CQtFtpDocPrompter::AskSavePath(const std::string& proposal, bool asNewName) {
  std::string name = proposal;
  // The prompter edits name in place, starting from the proposal. When it reports false the edited
  // name is dropped, so the caller can tell a refusal from an accepted proposal.
  if (!files_.PromptFileName(name, asNewName ? FilePromptKind::kSaveAs : FilePromptKind::kSaveCopy,
                             false, fileType_)) {
    return std::nullopt;
  }
  return name;
}

void CQtFtpDocPrompter::ShowError(const std::string& text) {
  Ask(parent_, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool CQtFtpDocPrompter::AskYesNo(const std::string& question) {
  return Ask(parent_, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool CQtFtpDocPrompter::AskOkCancel(const std::string& question) {
  return Ask(parent_, QMessageBox::Question, question, QMessageBox::Ok | QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

void CQtFtpDocPrompter::ShowWarning(const std::string& text) {
  Ask(parent_, QMessageBox::Warning, text, QMessageBox::Ok);
}

void CQtFtpDocPrompter::ShowNotice(const std::string& text) {
  Ask(parent_, QMessageBox::Information, text, QMessageBox::Ok);
}

std::optional<SiteSettings> CQtFtpDocPrompter::AskNewSite(const SiteSettings& fresh) {
  // The recent sites are read anew each time the dialog opens.
  return ftp_wizard::ChooseNewSite(fresh, parent_, ftp_options::StoredRecentSites(protector_));
}
