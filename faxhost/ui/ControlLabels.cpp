/*
 * Gives controls an accessible name taken from their label, for screen readers. A marked drop-down
 * gets its own accessibility object, which reports that name and the current choice separately.
 */
#include "faxhost/ui/ControlLabels.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>

namespace faxtide {
namespace {

constexpr const char* kNamedByLabel = "velmoraNamedByLabel";

class CLabelledDropDown : public QAccessibleWidget {
 public:
  explicit CLabelledDropDown(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    auto* box = static_cast<QComboBox*>(widget());
    if (t == QAccessible::Name) return box->accessibleName();
    if (t == QAccessible::Value) return box->currentText();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* LabelledDropDowns(const QString& className, QObject* object) {
  auto* box = qobject_cast<QComboBox*>(object);
  // Returning null leaves the object to Qt's other factories, so unmarked drop-downs keep their
  // usual behaviour.
  if (className != "QComboBox" || !box || !box->property(kNamedByLabel).toBool()) return nullptr;
  return new CLabelledDropDown(box);
}

}  // namespace

QString WithoutMnemonic(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Skips the marker and keeps the character after it: "&Send" gives "Send", "A && B" gives "A &
    // B", and a lone "&" at the end stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

void LabelControl(QLabel* label, QWidget* control) {
  label->setBuddy(control);
  // The name is copied now, so a later change of the label's text needs another call.
  control->setAccessibleName(WithoutMnemonic(label->text()));
}

void NameDropDownByLabel(QComboBox* dropDown) {
  static const bool installed = [] {
    QAccessible::installFactory(LabelledDropDowns);
    return true;
  }();
  (void)installed;
  // Needed before the drop-down's accessibility object is first requested, because Qt keeps the
  // one it made.
  dropDown->setProperty(kNamedByLabel, true);
}

}  // namespace faxtide
