/*
 * Holds the plain calculations behind the split bars and the byte form of the window rectangle.
 * The splitters use the percentage functions to load and store a proportion, and the pane and drag
 * functions to respect minimum sizes; no state is kept between calls.
 */
#include "ftp/app/frame/SplitRules.h"

#include <algorithm>
#include <cstdint>

namespace splitrules {

PanePair KeepMinimums(PanePair panes, int minFirst, int minLast) {
  auto [f, l] = panes;
  if (l < minLast) {
    int need = minLast - l;
    // With minimums of 50, panes of 60 and 20 lack 30 but can spare 10, so need becomes 40 - 20 =
    // 20 and both end at 40.
    if (f - minFirst < need) need = (f + l) / 2 - l;
    return {f - need, l + need};
  }
  if (f < minFirst) {
    int need = minFirst - f;
    if (l - minLast < need) need = (f + l) / 2 - f;
    return {f + need, l - need};
  }
  return panes;
}

int SizeForPercent(int clientSize, int percent) {
  return static_cast<int>(std::int64_t(clientSize) * std::clamp(percent, 0, 100) / 100);
}

std::optional<int> PercentForSize(int firstSize, int clientSize) {
  if (clientSize <= 0) return std::nullopt;
  return std::clamp(static_cast<int>(std::int64_t(firstSize) * 100 / clientSize), 0, 100);
}

DragRange DragLimits(int clientSize, int handle, int minFirst, int minLast) {
  int lowest = minFirst;
  int highest = clientSize - handle - minLast;
  // A splitter too small for both minimums lets the bar stay in the middle.
  if (highest < lowest) lowest = highest = std::max(0, (clientSize - handle) / 2);
  return {lowest, highest};
}

int ClampDrag(int position, const DragRange& range) {
  return std::clamp(position, range.lowest, range.highest);
}

}  // namespace splitrules

std::string EncodeAppWindow(const AppWindowRect& rect) {
  std::string bytes;
  for (int value : {rect.left, rect.top, rect.width, rect.height}) {
    auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char((v >> shift) & 0xFF));
  }
  return bytes;
}

std::optional<AppWindowRect> DecodeAppWindow(std::string_view bytes) {
  if (bytes.size() != 16) return std::nullopt;
  int values[4];
  for (int i = 0; i < 4; ++i) {
    std::uint32_t v = 0;
    // Without the uint8_t step, a byte from 0x80 up could be sign-extended and spoil the higher
    // bits.
    for (int b = 0; b < 4; ++b) v |= std::uint32_t(std::uint8_t(bytes[size_t(i * 4 + b)])) << (8 * b);
    values[i] = static_cast<int>(v);
  }
  if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
  return AppWindowRect{values[0], values[1], values[2], values[3]};
}
