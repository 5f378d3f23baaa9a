#pragma once
// The fax program's dialog base: a dialog with what's-this help whose modal run goes
// through the prompter. A dialog given a help topic gets a Help button that opens that
// page of the suite's help.

#include <QDialog>
#include <QString>

namespace faxtide {

class CHelpDialog : public QDialog {
 public:
  CHelpDialog(int dialogId, QWidget* parent);
  int DialogId() const { return dialogId_; }
  int DoModal();
  void SetHelpTopic(const QString& topic);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int dialogId_;
};

// The page of the suite's help that describes `widget` (a wizard page, a dialog).
void SetHelpTopic(QWidget* widget, const QString& topic);

}  // namespace faxtide
