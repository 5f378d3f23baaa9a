/*
 * Keeps the built and changed flags of each page and picks a placement; indexes out of range are
 * ignored or answered with false, so callers need not check them first.
 */
#include "framework/dialogs/SheetRules.h"

namespace framework {

bool SheetRules::AddPage() {
  if (PageCount() >= kMaxPages) return false;
  pages_.push_back({});
  return true;
}

void SheetRules::PageShown(int index) {
  if (Valid(index)) pages_[index].built = true;
}

bool SheetRules::IsBuilt(int index) const { return Valid(index) && pages_[index].built; }

void SheetRules::SetModified(int index, bool modified) {
  if (Valid(index)) pages_[index].modified = modified;
}

bool SheetRules::IsModified(int index) const { return Valid(index) && pages_[index].modified; }

bool SheetRules::ApplyEnabled() const {
  for (const PageState& page : pages_) {
    if (page.modified) return true;
  }
  return false;
}

std::vector<int> SheetRules::PagesToApply() const {
  std::vector<int> indexes;
  for (int i = 0; i < PageCount(); ++i) {
    if (pages_[i].built) indexes.push_back(i);
  }
  return indexes;
}

void SheetRules::PageApplied(int index) {
  if (!Valid(index)) return;
  pages_[index].modified = false;
  anyApplied_ = true;
}

SheetPlacement ChoosePlacement(const std::optional<SheetRect>& saved, int x, int y, bool centre) {
  // The first case that fits wins. A saved rectangle of zero width falls through to the point, and
  // a point of -1,50 counts as unset because both coordinates must differ from -1, leaving
  // centring or Keep.
  if (saved && saved->width > 0 && saved->height > 0) return {PlacementKind::Rectangle, *saved};
  if (x != -1 && y != -1) return {PlacementKind::Point, {x, y, 0, 0}};
  if (centre) return {PlacementKind::Centred, {}};
  return {};
}

}  // namespace framework
