/*
 * Names controls for accessibility from their label text and supplies the shared message box
 * prompter; mnemonic marks come out first, then one trailing colon, so "&Name:" names a control
 * "Name".
 */
#include "framework/dialogs/DialogControls.h"

#include <QLabel>
#include <QMessageBox>

namespace framework {
namespace {

class QtMessagePrompter final : public CMessagePrompter {
 public:
  void Exclaim(QWidget* parent, const QString& text) override {
    QWidget* owner = parent ? parent->window() : nullptr;
    QMessageBox::warning(owner, owner ? owner->windowTitle() : QString(), text);
  }
};

}  // namespace

QString WithoutMnemonic(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The character after a mark is copied unexamined, so "A&&B" gives "A&B"; a lone mark at the
    // very end is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

void LabelControl(QLabel* label, QWidget* control) {
  label->setBuddy(control);
  NameControl(control, label->text());
}

void NameControl(QWidget* control, const QString& text) {
  QString name = WithoutMnemonic(text);
  if (name.endsWith(':')) name.chop(1);
  control->setAccessibleName(name);
}

CMessagePrompter& MessageBoxPrompter() {
  static QtMessagePrompter prompter;
  return prompter;
}

}  // namespace framework
