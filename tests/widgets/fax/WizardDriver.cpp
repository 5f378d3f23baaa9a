#include "tests/widgets/fax/WizardDriver.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace faxtest {

int ScriptedPrompter::RunDialog(QDialog& dialog) {
  if (dialogs.empty()) {
    ++unexpectedDialogs;
    dialog.done(QDialog::Rejected);
    return QDialog::Rejected;
  }
  std::function<int(QDialog&)> answer = dialogs.front();
  dialogs.pop_front();
  dialog.show();
  int result = answer(dialog);
  dialog.done(result);
  return result;
}

}  // namespace faxtest
