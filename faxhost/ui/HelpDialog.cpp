#include "faxhost/ui/HelpDialog.h"

#include "faxhost/ui/Prompter.h"

namespace faxtide {

CHelpDialog::CHelpDialog(int dialogId, QWidget* parent) : QDialog(parent), dialogId_(dialogId) {
  setObjectName(QString("dialog%1").arg(dialogId));
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}

int CHelpDialog::DoModal() { return Prompter().RunDialog(*this); }

}  // namespace faxtide
