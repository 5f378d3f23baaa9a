#pragma once
// The fax program's own send dialog: one recipient, a subject and attachments, sent
// through the same send-fax object as the wizard uses.

#include "faxhost/automation/Dispatch.h"
#include "faxhost/automation/HandOver.h"
#include "faxhost/ui/HelpDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QListWidget;

namespace faxtide {

class CSendDialog : public CHelpDialog {
 public:
  CSendDialog(QWidget* parent, int printJob);
  // Fills the fax and hands it over; false (the user was told why) when it did not go.
  // The dialog closes once the fax program has taken the fax.
  bool Send();
  void reject() override;

 private:
  void HandOverEnded(int result, const std::string& report);

  int printJob_;
  CDispatchDriver fax_;
  CHandOver handOver_;
  bool sent_ = false;
  QPushButton* send_;
  QLabel* note_;
  QLineEdit *to_, *number_, *subject_;
  QListWidget* files_;
};

}  // namespace faxtide
