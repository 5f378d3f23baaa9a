/*
 * Shows the not-found notice as a modal message box and the menus as popups, through one prompter
 * shared by all callers.
 */
#include "ftp/app/views/ViewPrompter.h"

#include "framework/prompt/ModalDialog.h"
#include "framework/text/ResText.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>

namespace {

class CQtViewPrompter : public CViewPrompter {
 public:
  void ShowNotFound(QWidget* view, const std::string& findText) override {
    RunModalDialog(new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                   QString::fromStdString(FormatResText(38, {findText})), QMessageBox::Ok,
                                   view));
  }
  void ShowMenu(QMenu* menu, const QPoint& globalPos) override {
    // popup returns at once, so the menu deletes itself when it closes; callers must not delete
    // it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
  }
};

}  // namespace

CViewPrompter& DefaultViewPrompter() {
  static CQtViewPrompter prompter;
  return prompter;
}
