#pragma once
// The site document's questions as modal message boxes and dialogs over the main window:
// save the changes, where to save, yes/no and OK/Cancel questions, and the New FTP Site
// dialog or the connect wizard. The folder model's questions come through the same Yes/No
// box.

#include "framework/filedialog/FileNamePrompt.h"
#include "ftp/app/document/FtpDocPorts.h"

class QWidget;
namespace platform {
class CPasswordProtector;
}

class CQtFtpDocPrompter final : public CFtpDocPrompter {
 public:
  // `parent` is borrowed; `fileType` names the site files the save prompt offers.
  CQtFtpDocPrompter(QWidget* parent, DocumentFileType fileType, CFileNamePrompter& files,
                    platform::CPasswordProtector& protector);
  void SetParent(QWidget* parent) { parent_ = parent; }

  SaveAnswer AskSaveChanges(const std::string& documentName) override;
  std::optional<std::string> AskSavePath(const std::string& proposal, bool asNewName) override;
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& question) override;
  bool AskOkCancel(const std::string& question) override;
  void ShowWarning(const std::string& text) override;
  void ShowNotice(const std::string& text) override;
  std::optional<SiteSettings> AskNewSite(const SiteSettings& fresh) override;

 private:
  QWidget* parent_;
  DocumentFileType fileType_;
  CFileNamePrompter& files_;
  platform::CPasswordProtector& protector_;
};
