#include "framework/listctrl/ListHitTest.h"

#include <algorithm>

namespace framework {

// Text is drawn inside [left + 6, right - 4] of its cell; a click counts when it falls on
// the drawn text, measured with the same margins.
HitPart DetailsHitTest(const DetailsHitInput& input) {
  if (input.selectedOrFocused) return HitPart::Row;
  const int x = input.itemX < 0 ? input.x - input.itemX : input.x;
  if (x < input.iconWidth) return HitPart::Icon;
  int left = 0;
  for (size_t i = 0; i < input.columns.size(); ++i) {
    const HitColumn& column = input.columns[i];
    const int right = left + column.width;
    if (x >= right) {
      left = right;
      continue;
    }
    const int textWidth = std::min(column.textWidth + 10, column.width);
    int start = left;
    switch (column.alignment) {
      case ColumnAlignment::Left: start = left + (i == 0 ? input.iconWidth : 0); break;
      case ColumnAlignment::Right: start = right - textWidth; break;
      case ColumnAlignment::Centre: start = left + (column.width - textWidth) / 2; break;
    }
    return x >= start + 6 && x <= start + textWidth - 4 ? HitPart::Label : HitPart::Nowhere;
  }
  return HitPart::Nowhere;
}

}  // namespace framework
