#include "framework/dialogs/HelpDialog.h"

namespace framework {

CHelpDialog::CHelpDialog(QWidget* parent) : QDialog(parent), help_(new ContextHelp(this)) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

}  // namespace framework
