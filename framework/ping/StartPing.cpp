#include "framework/ping/StartPing.h"

#include "framework/ping/PingDialog.h"
#include "framework/ping/PingTexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace framework {
namespace {

class QtPingPrompter : public CPingPrompter {
 public:
  void ShowUnavailable(QWidget* parent) override {
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), ping_texts::Unavailable());
  }
  void RunDialog(QWidget* parent, const std::string& host, bool hostEntry) override {
    // The parent may go away during the modal loop and take the dialog with it.
    QPointer<CPingDialog> dialog = new CPingDialog(parent, host, hostEntry);
    dialog->exec();
    delete dialog.data();
  }
};

}  // namespace

CPingPrompter& DefaultPingPrompter() {
  static QtPingPrompter prompter;
  return prompter;
}

void StartPing(QWidget* parent, const std::string& host, bool hostEntry, CPingPrompter& prompter,
               int availability) {
  if (availability != 0) {
    prompter.ShowUnavailable(parent);
    return;
  }
  prompter.RunDialog(parent, host, hostEntry);
}

}  // namespace framework
