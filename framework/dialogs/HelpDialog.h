#pragma once
// CHelpDialog: the base of the framework's modal dialogs, with what's-this help for its
// controls and the caption's question-mark button.

#include "framework/dialogs/ContextHelp.h"

#include <QDialog>

namespace framework {

class CHelpDialog : public QDialog {
 public:
  explicit CHelpDialog(QWidget* parent = nullptr);
  ContextHelp& Help() { return *help_; }

 private:
  ContextHelp* help_;
};

}  // namespace framework
