#include "framework/textview/TextViewPrompter.h"

#include "framework/text/ResText.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>

namespace framework {
namespace {

// Runs a dialog made on the heap. The view's window may close while the dialog is open
// (a transfer window does when its last file is done) and take the dialog with it.
int RunModal(QDialog* dialog) {
  const QPointer<QDialog> guard(dialog);
  const int result = dialog->exec();
  delete guard.data();
  return result;
}

class QtTextViewPrompter : public CTextViewPrompter {
 public:
  void ShowNotFound(QWidget* view, const std::string& findText) override {
    RunModal(new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                             QString::fromStdString(FormatResText(38, {findText})),
                             QMessageBox::Ok, view));
  }
  void Beep() override { QApplication::beep(); }
  QAction* RunMenu(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }
  bool ChoosePrinter(QWidget* view, QPrinter& printer) override {
    return RunModal(new QPrintDialog(&printer, view)) == QDialog::Accepted;
  }
  void ShowPrintPreview(QWidget* view, std::function<void(QPrinter&)> paint) override {
    auto* dialog = new QPrintPreviewDialog(view);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* printer) { paint(*printer); });
    RunModal(dialog);
  }
};

}  // namespace

CTextViewPrompter& DefaultTextViewPrompter() {
  static QtTextViewPrompter prompter;
  return prompter;
}

}  // namespace framework
