#pragma once
// The arithmetic of the main window's split panes: the stored proportions, the minimum
// sizes the panes keep while the window is resized, and how far a split bar may be
// dragged. Plain integers so that the rules are tested without a window.

#include <optional>
#include <string>
#include <string_view>

namespace splitrules {

struct PanePair {
  int first;
  int last;
  bool operator==(const PanePair&) const = default;
};

// After a resize: the last pane is grown back to its minimum from the first one, or the
// first from the last; when both cannot keep their minimums they become equal.
PanePair KeepMinimums(PanePair panes, int minFirst, int minLast);

// The first pane's size for a stored percentage of the client size; the percentage is
// taken as 0 to 100 whatever was stored.
int SizeForPercent(int clientSize, int percent);
// The percentage to store for the first pane; nothing when the client has no size (the
// stored value is then kept).
std::optional<int> PercentForSize(int firstSize, int clientSize);

// Where a dragged split bar (its leading edge, `handle` pixels wide) may go.
struct DragRange {
  int lowest;
  int highest;
};
DragRange DragLimits(int clientSize, int handle, int minFirst, int minLast);
int ClampDrag(int position, const DragRange& range);

}  // namespace splitrules

// AppWin: the main window's restored rectangle as four 32-bit little-endian values
// (left, top, width, height).
struct AppWindowRect {
  int left;
  int top;
  int width;
  int height;
};
std::string EncodeAppWindow(const AppWindowRect& rect);
// Nothing unless the value is exactly 16 bytes with a positive width and height.
std::optional<AppWindowRect> DecodeAppWindow(std::string_view bytes);
