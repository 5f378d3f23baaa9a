/*
 * Answers the text view's prompts with the standard Qt dialogs, the system beep and the menu's own
 * event loop, through one shared object; apart from the beep, each call blocks until the user has
 * responded.
 */
#include "framework/textview/TextViewPrompter.h"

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
    QMessageBox::warning(view, QApplication::applicationDisplayName(),
                         QString::fromStdString(FormatResText(38, {findText})));
  }
  void Beep() override { QApplication::beep(); }
  QAction* RunMenu(QMenu& menu, const QPoint& globalPos) override { return menu.exec(globalPos); }
  bool ChoosePrinter(QWidget* view, QPrinter& printer) override {
    QPrintDialog dialog(&printer, view);
    return dialog.exec() == QDialog::Accepted;
  }
  void ShowPrintPreview(QWidget* view, std::function<void(QPrinter&)> paint) override {
    QPrintPreviewDialog dialog(view);
    // Capturing the parameter by reference holds because exec returns before it goes out of scope,
    // and the connection ends with the dialog.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&paint](QPrinter* printer) { paint(*printer); });
    dialog.exec();
  }
};

}  // namespace

// Created on first use and kept until the program ends; callers do not own it.
CTextViewPrompter& DefaultTextViewPrompter() {
  static QtTextViewPrompter prompter;
  return prompter;
}

}  // namespace framework
