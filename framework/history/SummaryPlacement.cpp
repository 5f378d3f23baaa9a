#include "framework/history/SummaryPlacement.h"

#include <algorithm>

QRect PlaceSummaryWindow(const SummaryPlacementInput& input) {
  const int frame = std::max(0, input.frameWidth);
  const int defaultWidth = frame + 590;
  const int defaultHeight = 200;
  const int originLeft = input.mainMinimised ? 0 : input.mainWindow.left();
  int left = originLeft + input.xPos.value_or(50);
  int top = input.mainWindow.top() + input.yPos.value_or(50);
  int width = input.width.value_or(defaultWidth);
  int height = input.height.value_or(defaultHeight);
  const int desktopLeft = input.desktop.left();
  const int desktopTop = input.desktop.top();
  left = std::clamp(left, desktopLeft, std::max(desktopLeft, input.desktop.right() - 10));
  top = std::clamp(top, desktopTop, std::max(desktopTop, input.desktop.bottom() - 10));
  if (width < 10) width = defaultWidth;
  if (height < 10) height = defaultHeight;
  return QRect(left, top, width, height);
}
