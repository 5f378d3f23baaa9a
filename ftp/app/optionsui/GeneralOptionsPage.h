#pragma once
// The General page of the Options sheet: transfer type and its ASCII format, login retries,
// the keyboard select delay, the e-mail address and the text viewer.

#include "ftp/app/optionsui/OptionsPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ftp_options {

class CGeneralOptionsPage : public COptionsPage {
 public:
  CGeneralOptionsPage(SiteSettings& options, const OptionsServices& services);

  QRadioButton* AsciiButton() const { return ascii_; }
  QRadioButton* BinaryButton() const { return binary_; }
  QComboBox* FormatList() const { return format_; }
  QLabel* FormatLabel() const { return formatLabel_; }
  QSpinBox* RetriesBox() const { return retries_; }
  QSpinBox* DelayBox() const { return delay_; }
  QLineEdit* EmailEdit() const { return email_; }
  QLineEdit* ViewerEdit() const { return viewer_; }

 protected:
  void OnInitPage() override;
  void OnOK() override;

 private:
  void ShowTransferType(bool asciiSelected);

  QRadioButton* ascii_;
  QRadioButton* binary_;
  QLabel* formatLabel_;
  QComboBox* format_;
  QSpinBox* retries_;
  QSpinBox* delay_;
  QLineEdit* email_;
  QLineEdit* viewer_;
  AsciiFormat asciiFormat_ = AsciiFormat::None;
};

}  // namespace ftp_options
