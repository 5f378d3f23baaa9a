#include "framework/gui/ScreenMeasures.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

bool KeysDown(bool shift, bool ctrl, bool alt) {
  const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  return held.testFlag(Qt::ShiftModifier) == shift &&
         held.testFlag(Qt::ControlModifier) == ctrl && held.testFlag(Qt::AltModifier) == alt;
}

CharMeasure AverageCharSize(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

int FontHeightForPoints(int points) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInchX()) : 96;
  return -(points * dpi / 72);
}
