/*
 * Answers dialogs from a script and inspects a window's widgets for keyboard and screen-reader
 * access. RunDialog takes one answer per dialog from the front of the queue and gives the
 * activation back afterwards. The audit functions walk a window's child widgets and return the
 * offenders as texts, so an empty list means that nothing was found. Hidden widgets don't count,
 * so a page has to be showing when it is checked.
 */
#include "tests/widgets/fax/WizardDriver.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <map>

namespace faxtest {

int ScriptedPrompter::RunDialog(QDialog& dialog) {
  if (dialogs.empty()) {
    // An unscripted dialog is counted and rejected without being shown, so it can't block the
    // test.
    ++unexpectedDialogs;
    dialog.done(QDialog::Rejected);
    return QDialog::Rejected;
  }
  std::function<int(QDialog&)> answer = dialogs.front();
  dialogs.pop_front();
  // Remembered because the window below has to be active again before the script sends it more
  // keys.
  QWidget* under = QApplication::activeWindow();
  dialog.show();
  Activate(&dialog);
  int result = answer(dialog);
  // An answer may return a code without closing the dialog; done() then hides it and stores that
  // code.
  dialog.done(result);
  if (under) Activate(under);
  return result;
}

namespace {

bool Reachable(QWidget* w, QWidget* window) {
  return w && w->window() == window && w->isVisible() && w->isEnabled();
}

void AddMnemonic(std::map<QChar, QStringList>& found, const QString& text) {
  QKeySequence mnemonic = QKeySequence::mnemonic(text);
  if (mnemonic.isEmpty()) return;
  found[QChar(mnemonic[0].key()).toUpper()] << text;
}

// Each Alt+letter of `window` with the texts of the controls that carry it.
std::map<QChar, QStringList> Mnemonics(QWidget* window) {
  std::map<QChar, QStringList> found;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!Reachable(w, window)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) AddMnemonic(found, button->text());
    // A label's letter moves the focus to its buddy, so it counts while the buddy can be reached.
    if (auto* label = qobject_cast<QLabel*>(w); label && Reachable(label->buddy(), window))
      AddMnemonic(found, label->text());
    if (auto* menus = qobject_cast<QMenuBar*>(w))
      for (QAction* menu : menus->actions())
        if (menu->isVisible() && menu->isEnabled()) AddMnemonic(found, menu->text());
  }
  return found;
}

}  // namespace

QStringList MnemonicClashes(QWidget* window) {
  QStringList clashes;
  for (const auto& [letter, texts] : Mnemonics(window))
    if (texts.size() > 1) clashes << QString(letter) + ": " + texts.join(", ");
  return clashes;
}

QStringList ButtonsWithoutMnemonic(QWidget* window) {
  QStringList bare;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (!Reachable(b, window) || b->text().isEmpty()) continue;
    if (b->text() == "OK" || b->text() == "Cancel" || b->text() == "Help") continue;
    if (QKeySequence::mnemonic(b->text()).isEmpty()) bare << b->text();
  }
  return bare;
}

QStringList UnnamedControls(QWidget* window) {
  QStringList unnamed;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w);
    if (!control || control->text(QAccessible::Name).trimmed().isEmpty())
      unnamed << QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
  }
  return unnamed;
}

void SaveScreenshot(QWidget* widget, const QString& name) {
  QDir().mkpath(VELMORA_BINARY_DIR "/screenshots");
  EXPECT_TRUE(widget->grab().save(VELMORA_BINARY_DIR "/screenshots/" + name + ".png"))
      << name.toStdString();
}

}  // namespace faxtest
