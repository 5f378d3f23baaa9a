#pragma once
// Where a main window opens: the Position value ("left,top,width,height,show state"),
// and pulling a stored rectangle back onto a screen that is there now.

#include <QList>
#include <QRect>

#include <optional>
#include <string>
#include <string_view>

// Show states as the Position value writes them.
enum class ShowState : int { kNormal = 1, kMinimized = 2, kMaximized = 3 };

struct WindowPlacement {
  QRect rect;  // the restored rectangle
  int showState = static_cast<int>(ShowState::kNormal);
};

// Nothing when the text is not five integers separated by commas or a size is not positive.
std::optional<WindowPlacement> ParsePosition(std::string_view text);
std::string FormatPosition(const WindowPlacement& placement);

// The show state to start in: the saved one when the program was asked to start normally
// and the saved one is not minimised, else the one asked for.
int ChooseShowState(int requested, int saved);

// `rect` moved (and shrunk when it is larger) so that it lies on the available area of
// the screen it overlaps most, or of the first screen when it overlaps none. A rectangle
// that already lies on a screen comes back as it is.
QRect PullOntoScreens(const QRect& rect, const QList<QRect>& availableScreens);
