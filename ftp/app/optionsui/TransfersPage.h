#pragma once
// The Transfers page: the download folder (chosen with a folder browser and created when
// it is kept) and how downloads are handled.

#include "ftp/app/optionsui/OptionsPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ftp_options {

class CTransfersPage : public COptionsPage {
 public:
  CTransfersPage(SiteSettings& options, const OptionsServices& services);

  QLineEdit* FolderEdit() const { return folder_; }
  QPushButton* BrowseButton() const { return browse_; }
  enum Box { kConfirmOverwrite, kViewImages, kVirusCheck, kLaunch, kHistory, kMinimise,
             kConfirmName, kBoxCount };
  QCheckBox* CheckBox(Box box) const { return boxes_[box]; }
  // Shown under the virus check while no signature database can be found.
  QLabel* NoDatabaseNote() const { return noDatabase_; }
  QSpinBox* IdleTimeout() const { return idleTimeout_; }
  QSpinBox* Connections() const { return connections_; }

  // The browser's answer: a chosen folder goes into the field.
  void FolderChosen(const QString& folder);

 protected:
  void OnInitPage() override;
  void OnOK() override;

 private:
  void Browse();

  QLineEdit* folder_;
  QPushButton* browse_;
  QCheckBox* boxes_[kBoxCount];
  QLabel* noDatabase_;
  QSpinBox* idleTimeout_;
  QSpinBox* connections_;
};

}  // namespace ftp_options
