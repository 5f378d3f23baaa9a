#pragma once
// The fax program's dialog base: a dialog with what's-this help whose modal run goes
// through the prompter.

#include <QDialog>

namespace faxtide {

class CHelpDialog : public QDialog {
 public:
  CHelpDialog(int dialogId, QWidget* parent);
  int DialogId() const { return dialogId_; }
  int DoModal();

 private:
  int dialogId_;
};

}  // namespace faxtide
