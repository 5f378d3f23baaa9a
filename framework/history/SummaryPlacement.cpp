#include "framework/history/SummaryPlacement.h"

#include <algorithm>

QRect PlaceSummaryWindow(const SummaryPlacementInput& input) {
  const int frame = std::max(0, input.frameWidth);
  const int defaultWidth = frame + 590;
  const int defaultHeight = 200;
  const int originLeft = input.mainMinimised ? 0 : input.mainWindow.left();
  int width = input.width.value_or(defaultWidth);
  int height = input.height.value_or(defaultHeight);
  if (width < 10) width = defaultWidth;
  if (height < 10) height = defaultHeight;
  // Unless the user put it elsewhere, the window sits at the main window's lower right,
  // over the file list and the log, not over the folder tree the user is working in.
  const int defaultLeft = input.mainMinimised ? 50 : std::max(50, input.mainWindow.width() - width - 20);
  const int defaultTop = std::max(50, input.mainWindow.height() - height - 40);
  int left = originLeft + input.xPos.value_or(defaultLeft);
  int top = input.mainWindow.top() + input.yPos.value_or(defaultTop);
  const int desktopLeft = input.desktop.left();
  const int desktopTop = input.desktop.top();
  left = std::clamp(left, desktopLeft, std::max(desktopLeft, input.desktop.right() - 10));
  top = std::clamp(top, desktopTop, std::max(desktopTop, input.desktop.bottom() - 10));
  return QRect(left, top, width, height);
}
