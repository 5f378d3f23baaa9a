#include "ftp/app/program/QtDocPrompter.h"

#include "ftp/app/optionsui/NewSiteDialog.h"

#include <QMessageBox>

namespace {

constexpr const char* kCaption = "Orbelink FTP";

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
    default: return SaveAnswer::Cancel;
  }
}

std::optional<std::string> CQtFtpDocPrompter::AskSavePath(const std::string& proposal, bool asNewName) {
  std::string name = proposal;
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
  SiteSettings site = fresh;
  ftp_options::CNewSiteDialog dialog(site, ftp_options::StoredRecentSites(protector_), parent_);
  // The connect wizard is not part of this program yet, so its button ends the request
  // like Cancel.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return site;
}
