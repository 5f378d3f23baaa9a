#pragma once
// Walks a window's controls and names those a user could not ask "What's This?" about:
// every control the user can reach (a button, field, list, box) must carry its own text.
// Parts of a control (a spin box's field, a combo box's list) count as the control.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace testing_support {

inline bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QSlider*>(w);
}

inline QString Describe(const QWidget* w) {
  QString name = w->accessibleName();
  if (name.isEmpty()) {
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) name = button->text();
  }
  if (name.isEmpty()) name = w->objectName();
  return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

// The visible controls under `root` (as the user sees it) without a what's-this text.
inline QStringList ControlsWithoutWhatsThis(const QWidget* root) {
  QStringList missing;
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    if (!IsControl(w) || !w->isVisibleTo(root) || qobject_cast<const QScrollBar*>(w)) continue;
    // The scroll buttons of a tab row, a spin box's field and the like belong to their owner.
    bool part = false;
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
      if (IsControl(p) || qobject_cast<const QTabBar*>(p)) part = true;
    }
    if (!part && w->whatsThis().isEmpty()) missing << Describe(w);
  }
  // One Help button: a second one would be a door to nowhere the user must puzzle over.
  int helpButtons = 0;
  for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    const QString text = QString(button->text()).remove(QLatin1Char('&'));
    if (button->isVisibleTo(root) && text == QStringLiteral("Help")) ++helpButtons;
  }
  if (helpButtons > 1) missing << QStringLiteral("%1 Help buttons").arg(helpButtons);
  return missing;
}

}  // namespace testing_support
