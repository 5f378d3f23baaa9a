#include "framework/textview/TextViewPrompter.h"

#include "framework/text/ResText.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>

namespace framework {
namespace {

class QtTextViewPrompter : public CTextViewPrompter {
 public:
  void ShowNotFound(QWidget* view, const std::string& findText) override {
    QMessageBox::warning(view, QApplication::applicationDisplayName(),
                         QString::fromStdString(FormatResText(38, {findText})));
  }
  void Beep() override { QApplication::beep(); }
  QAction* RunMenu(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }
};

}  // namespace

CTextViewPrompter& DefaultTextViewPrompter() {
  static QtTextViewPrompter prompter;
  return prompter;
}

}  // namespace framework
