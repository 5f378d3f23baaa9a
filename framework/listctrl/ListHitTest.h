#pragma once
// Where a click lands on a row of the self-drawn details list: only an item's icon or the
// text of one of its cells counts, except on a selected or focused item, which counts
// everywhere in its row. Plain C++ so that the rule is tested as a table.

#include <vector>

namespace framework {

enum class ColumnAlignment { Left, Right, Centre };

struct HitColumn {
  int width = 0;
  ColumnAlignment alignment = ColumnAlignment::Left;
  int textWidth = 0;  // the cell's text measured in the item's font
};

struct DetailsHitInput {
  int x = 0;                // in the list's client coordinates
  int itemX = 0;            // the item's left edge; negative when scrolled to the right
  int iconWidth = 0;        // small image width + 1, or 0 without small images
  bool selectedOrFocused = false;
  std::vector<HitColumn> columns;
};

enum class HitPart { Nowhere, Icon, Label, Row };

HitPart DetailsHitTest(const DetailsHitInput& input);

}  // namespace framework
