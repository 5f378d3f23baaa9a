#include "faxhost/ui/ControlLabels.h"

#include <QLabel>

namespace faxtide {

QString WithoutMnemonic(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

void LabelControl(QLabel* label, QWidget* control) {
  label->setBuddy(control);
  control->setAccessibleName(WithoutMnemonic(label->text()));
}

}  // namespace faxtide
