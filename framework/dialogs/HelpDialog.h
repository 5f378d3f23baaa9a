#pragma once
// CHelpDialog: the base of the framework's modal dialogs, with what's-this help for its
// controls and the caption's question-mark button. A dialog given a help topic gets a
// Help button in its button box, which opens that page of the help.

#include "framework/dialogs/ContextHelp.h"

#include <QDialog>

namespace framework {

class CHelpDialog : public QDialog {
 public:
  explicit CHelpDialog(QWidget* parent = nullptr);
  ContextHelp& Help() { return *help_; }
  void SetHelpTopic(const QString& topic);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  ContextHelp* help_;
};

}  // namespace framework
