/*
 * Checks which part of a details row an x position falls on: the icon, a label, the row as a whole
 * or nothing. Plain numbers for widths, alignment and scroll position go in, so no list control is
 * needed.
 */
#include "framework/listctrl/ListHitTest.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

using A = ColumnAlignment;

struct HitCase {
  const char* name;
  DetailsHitInput input;
  HitPart part;
};

// Columns: name 100 wide (text 40), size 80 right-aligned (text 30), type 60 centred
// (text 20); small images 17 wide (16 + 1).
DetailsHitInput Row(int x, int itemX = 0, bool selected = false, int iconWidth = 17) {
  // With itemX at 0 the columns cover 0 to 100, 100 to 180 and 180 to 240, so x = 250 lies beyond
  // them all.
  return {x, itemX, iconWidth, selected, {{100, A::Left, 40}, {80, A::Right, 30}, {60, A::Centre, 20}}};
}

TEST(ListHitTest, Cases) {
  // Positions count from itemX: x = 10 in a row at -20 is the same spot as x = 30 in a row at 0,
  // which is on the label. Selection makes even 250 a hit.
  const HitCase cases[] = {
      {"on the icon", Row(5), HitPart::Icon},
      {"between icon and text margin", Row(20), HitPart::Nowhere},
      {"on the first column's text", Row(30), HitPart::Label},
      {"text end less the right margin", Row(63), HitPart::Label},
      {"right of the first column's text", Row(64), HitPart::Nowhere},
      {"left part of a right-aligned cell", Row(120), HitPart::Nowhere},
      {"on right-aligned text", Row(150), HitPart::Label},
      {"right margin of right-aligned text", Row(177), HitPart::Nowhere},
      {"left of centred text", Row(190), HitPart::Nowhere},
      {"on centred text", Row(210), HitPart::Label},
      {"beyond the last column", Row(250), HitPart::Nowhere},
      {"selected item counts everywhere", Row(250, 0, true), HitPart::Row},
      {"scrolled right: x moves with the item", Row(10, -20), HitPart::Label},
      {"no images: text starts at the row's edge", Row(8, 0, false, 0), HitPart::Label},
      {"no images: the edge itself is margin", Row(3, 0, false, 0), HitPart::Nowhere},
  };
  for (const HitCase& c : cases) EXPECT_EQ(DetailsHitTest(c.input), c.part) << c.name;
}

TEST(ListHitTest, LongTextIsMeasuredAtMostTheColumnWidth) {
  // Text of 500 would cover both positions if it were not cut to the column's 100; the margin at
  // the right edge still applies, so 95 hits and 97 does not.
  DetailsHitInput input{95, 0, 0, false, {{100, A::Left, 500}}};
  EXPECT_EQ(DetailsHitTest(input), HitPart::Label);
  input.x = 97;
  EXPECT_EQ(DetailsHitTest(input), HitPart::Nowhere);
}

}  // namespace
}  // namespace framework
