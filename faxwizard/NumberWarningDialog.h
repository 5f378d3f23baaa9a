#pragma once
// The warning when Next is pressed on the recipient page without a number.

#include "faxhost/ui/HelpDialog.h"

class QCheckBox;

namespace pagewing {

class CNumberWarningDialog : public faxtide::CHelpDialog {
 public:
  static constexpr int kRedo = 26949;
  explicit CNumberWarningDialog(QWidget* parent);
  bool DontShowAgain() const { return dontShowAgain_; }
  QCheckBox* Box() const { return box_; }

 private:
  void Close(int result);
  QCheckBox* box_;
  bool dontShowAgain_ = false;
};

}  // namespace pagewing
