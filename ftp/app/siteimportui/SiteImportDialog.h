#pragma once
// "Import Sites": the sites of another client's file in a checklist, each with what it will
// become in the site book and what cannot be kept; the ticked ones are made on Import.

#include "framework/dialogs/HelpDialog.h"
#include "ftp/app/siteimportui/ImportPrompter.h"

#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace siteimport {

class CSiteImportDialog : public framework::CHelpDialog {
 public:
  CSiteImportDialog(CSiteMaker& maker, std::vector<std::string> knownFiles, CImportPrompter& prompter,
                    QWidget* parent = nullptr);

  // Reads `path` into the checklist (also what choosing a file does).
  void ShowFile(const std::string& path);

  QTreeWidget* Sites() const { return sites_; }
  QPlainTextEdit* Messages() const { return messages_; }
  QPushButton* ImportButton() const { return import_; }
  QLabel* Details() const { return details_; }

 private:
  void ChooseFile();
  void ImportTicked();
  void UpdateImportButton();
  void ShowDetails();

  CSiteMaker& maker_;
  ImportResult read_;
  CImportPrompter& prompter_;
  QComboBox* source_;
  QTreeWidget* sites_;
  QPlainTextEdit* messages_;
  QLabel* details_;
  QLabel* destination_;
  QPushButton* import_;
};

}  // namespace siteimport
