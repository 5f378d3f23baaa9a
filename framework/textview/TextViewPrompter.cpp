#include "framework/textview/TextViewPrompter.h"

#include "framework/prompt/ModalDialog.h"
#include "framework/text/ResText.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>

namespace framework {
namespace {

class QtTextViewPrompter : public CTextViewPrompter {
 public:
  void ShowNotFound(QWidget* view, const std::string& findText) override {
    RunModalDialog(new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                             QString::fromStdString(FormatResText(38, {findText})),
                             QMessageBox::Ok, view));
  }
  void Beep() override { QApplication::beep(); }
  QAction* RunMenu(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }
  bool ChoosePrinter(QWidget* view, QPrinter& printer) override {
    return RunModalDialog(new QPrintDialog(&printer, view)) == QDialog::Accepted;
  }
  void ShowPrintPreview(QWidget* view, std::function<void(QPrinter&)> paint) override {
    auto* dialog = new QPrintPreviewDialog(view);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* printer) { paint(*printer); });
    RunModalDialog(dialog);
  }
};

}  // namespace

CTextViewPrompter& DefaultTextViewPrompter() {
  static QtTextViewPrompter prompter;
  return prompter;
}

}  // namespace framework
