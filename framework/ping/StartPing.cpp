/*
 * Decides whether the ping dialog opens at all. StartPing answers a nonzero availability code with
 * a warning and otherwise hands the host to the prompter, whose Qt implementation keeps the dialog
 * on the stack and blocks in exec() until it closes. A caller can pass another prompter in place
 * of the default one.
 */
#include "framework/ping/StartPing.h"

#include "framework/ping/PingDialog.h"
#include "framework/ping/PingTexts.h"

#include <QApplication>
#include <QMessageBox>

namespace framework {
namespace {

class QtPingPrompter : public CPingPrompter {
 public:
  void ShowUnavailable(QWidget* parent) override {
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), ping_texts::Unavailable());
  }
  void RunDialog(QWidget* parent, const std::string& host, bool hostEntry) override {
    CPingDialog dialog(parent, host, hostEntry);
    dialog.exec();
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
