#include "framework/ping/StartPing.h"

#include "framework/ping/PingDialog.h"
#include "framework/ping/PingTexts.h"
#include "framework/prompt/ModalDialog.h"

#include <QApplication>
#include <QMessageBox>

namespace framework {
namespace {

class QtPingPrompter : public CPingPrompter {
 public:
  void ShowUnavailable(QWidget* parent) override {
    RunModalDialog(new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                             ping_texts::Unavailable(), QMessageBox::Ok, parent));
  }
  void RunDialog(QWidget* parent, const std::string& host, bool hostEntry) override {
    RunModalDialog(new CPingDialog(parent, host, hostEntry));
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
