#pragma once
// Ties a control to the label beside it, for the keyboard and for screen readers alike.
// Lists, tables and the like are not named after a buddy label by Qt itself, so the
// label's text is also given to the control as its accessible name.

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace faxtide {

// "&Files to send:" -> "Files to send:"; "&&" stays one "&".
QString WithoutMnemonic(const QString& text);

// `label`'s mnemonic focuses `control`, which is named after the label.
void LabelControl(QLabel* label, QWidget* control);

// On this platform Qt names a drop-down list by the item it shows; this one is named by
// its label (given by LabelControl afterwards: the first name given makes Qt describe the
// control), and says its item as its value.
void NameDropDownByLabel(QComboBox* dropDown);

}  // namespace faxtide
