#include "framework/frame/WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <vector>

std::optional<WindowPlacement> ParsePosition(std::string_view text) {
  std::vector<int> numbers;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  while (p < end && numbers.size() < 5) {
    while (p < end && *p == ' ') ++p;
    int value = 0;
    auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc()) return std::nullopt;
    numbers.push_back(value);
    p = next;
    if (p < end && *p == ',') ++p;
  }
  if (numbers.size() != 5 || numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return WindowPlacement{QRect(numbers[0], numbers[1], numbers[2], numbers[3]), numbers[4]};
}

std::string FormatPosition(const WindowPlacement& placement) {
  const QRect& r = placement.rect;
  return std::to_string(r.left()) + "," + std::to_string(r.top()) + "," +
         std::to_string(r.width()) + "," + std::to_string(r.height()) + "," +
         std::to_string(placement.showState);
}

int ChooseShowState(int requested, int saved) {
  if (requested == static_cast<int>(ShowState::kNormal) &&
      saved != static_cast<int>(ShowState::kMinimized)) {
    return saved;
  }
  return requested;
}

QRect PullOntoScreens(const QRect& rect, const QList<QRect>& availableScreens) {
  if (availableScreens.isEmpty()) return rect;
  const QRect* best = &availableScreens.front();
  long long bestArea = -1;
  for (const QRect& screen : availableScreens) {
    if (screen.contains(rect)) return rect;
    QRect overlap = screen.intersected(rect);
    long long area = overlap.isEmpty() ? 0 : 1LL * overlap.width() * overlap.height();
    if (area > bestArea) {
      bestArea = area;
      best = &screen;
    }
  }
  QRect pulled(rect.topLeft(), rect.size().boundedTo(best->size()));
  pulled.moveLeft(std::clamp(pulled.left(), best->left(), best->right() - pulled.width() + 1));
  pulled.moveTop(std::clamp(pulled.top(), best->top(), best->bottom() - pulled.height() + 1));
  return pulled;
}
