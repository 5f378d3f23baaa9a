#pragma once
// Ties a control to the label beside it, for the keyboard and for screen readers alike.
// Lists, tables and the like are not named after a buddy label by Qt itself, so the
// label's text is also given to the control as its accessible name.

#include <QString>

class QLabel;
class QWidget;

namespace faxtide {

// "&Files to send:" -> "Files to send:"; "&&" stays one "&".
QString WithoutMnemonic(const QString& text);

// `label`'s mnemonic focuses `control`, which is named after the label.
void LabelControl(QLabel* label, QWidget* control);

}  // namespace faxtide
