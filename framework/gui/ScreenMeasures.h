#pragma once
// Keyboard state and font measures that dialogs and views size themselves by.

#include <QFont>

// True when each of Shift, Ctrl and Alt is held down exactly when its flag is set.
bool KeysDown(bool shift, bool ctrl, bool alt);

struct CharMeasure {
  int averageWidth;
  int height;
};

// The rounded average width of the 52 Latin letters, and the font's line height.
CharMeasure AverageCharSize(const QFont& font);

// The negative pixel height that gives `points` on the primary screen (negative: the
// height of the characters, not of the cell).
int FontHeightForPoints(int points);
