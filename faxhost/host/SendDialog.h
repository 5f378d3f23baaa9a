#pragma once
// The fax program's own send dialog: one recipient, a subject and attachments, sent
// through the same send-fax object as the wizard uses.

#include "faxhost/ui/HelpDialog.h"

class QLineEdit;
class QListWidget;

namespace faxtide {

class CSendDialog : public CHelpDialog {
 public:
  CSendDialog(QWidget* parent, int printJob);
  // Fills and sends the fax; false (the user was told why) when it did not go.
  bool Send();

 private:
  int printJob_;
  QLineEdit *to_, *number_, *subject_;
  QListWidget* files_;
};

}  // namespace faxtide
