#pragma once
// Small helpers for dialogs built in code: a label that names its control for the keyboard
// (its mnemonic) and for accessibility, and the message a dialog shows about a field.

#include <QString>

class QLabel;
class QWidget;

namespace framework {

// The text without its mnemonic marks ("&Name:" gives "Name:").
QString WithoutMnemonic(const QString& text);

// Makes `label` the buddy of `control` and its text the control's accessible name.
void LabelControl(QLabel* label, QWidget* control);
// Names a control that has no label of its own.
void NameControl(QWidget* control, const QString& text);

// Where a dialog's messages about what the user entered go: a message box in the
// programs, a recorder in tests.
class CMessagePrompter {
 public:
  virtual ~CMessagePrompter() = default;
  // A message with the exclamation icon and an OK button.
  virtual void Exclaim(QWidget* parent, const QString& text) = 0;
};

// The message box form, shared by every dialog that is given no other.
CMessagePrompter& MessageBoxPrompter();

}  // namespace framework
