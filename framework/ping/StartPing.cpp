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
    RunModal(new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                             ping_texts::Unavailable(), QMessageBox::Ok, parent));
  }
  void RunDialog(QWidget* parent, const std::string& host, bool hostEntry) override {
    RunModal(new CPingDialog(parent, host, hostEntry));
  }

 private:
  // The parent may go away during the modal loop and take the dialog with it.
  static void RunModal(QDialog* dialog) {
    const QPointer<QDialog> guard(dialog);
    dialog->exec();
    delete guard.data();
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
