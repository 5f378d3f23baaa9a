#pragma once
// "Export Sites": the site book written as a FileZilla site list, to a file the user names;
// passwords go along only when the user ticks that they may, after a word on what that means.

#include "framework/dialogs/HelpDialog.h"
#include "ftp/app/siteimportui/ImportPrompter.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace siteimport {

class CSiteExportDialog : public framework::CHelpDialog {
 public:
  CSiteExportDialog(const CSiteMaker& book, CImportPrompter& prompter, QWidget* parent = nullptr);

  QLineEdit* FileEdit() const { return file_; }
  QCheckBox* PasswordsBox() const { return passwords_; }
  QLabel* PasswordWarning() const { return warning_; }
  QPushButton* ExportButton() const { return export_; }

 private:
  void Browse();
  void Export();

  std::vector<ImportedSite> sites_;
  CImportPrompter& prompter_;
  QLineEdit* file_;
  QCheckBox* passwords_;
  QLabel* warning_;
  QPushButton* export_;
};

}  // namespace siteimport
