#pragma once
// The rules of a property sheet without any widgets: at most 20 pages, a changed state per
// page that enables Apply, which pages OK or Apply reaches (those the user has seen), and
// where the sheet is placed when it is shown.

#include <optional>
#include <vector>

namespace framework {

class SheetRules {
 public:
  static constexpr int kMaxPages = 20;

  // Takes another page; false (and nothing changes) when the sheet is full.
  bool AddPage();
  int PageCount() const { return static_cast<int>(pages_.size()); }

  // A page counts as built once it was shown; only built pages hold the user's values.
  void PageShown(int index);
  bool IsBuilt(int index) const;

  void SetModified(int index, bool modified);
  bool IsModified(int index) const;
  bool ApplyEnabled() const;

  // The pages that OK or Apply reaches, in page order.
  std::vector<int> PagesToApply() const;
  // After a page took its values back: unchanged again, and remembered for AnyApplied.
  void PageApplied(int index);
  bool AnyApplied() const { return anyApplied_; }

 private:
  struct PageState {
    bool built = false;
    bool modified = false;
  };
  bool Valid(int index) const { return index >= 0 && index < PageCount(); }

  std::vector<PageState> pages_;
  bool anyApplied_ = false;
};

struct SheetRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const SheetRect&) const = default;
};

enum class PlacementKind { Keep, Rectangle, Point, Centred };

struct SheetPlacement {
  PlacementKind kind = PlacementKind::Keep;
  SheetRect rect;  // Rectangle: the whole rectangle; Point: x and y only
  bool operator==(const SheetPlacement&) const = default;
};

// The saved rectangle when there is one (an empty one counts as none); else the point when
// both coordinates are set (-1: not set); else centred when asked; else where it is.
SheetPlacement ChoosePlacement(const std::optional<SheetRect>& saved, int x, int y, bool centre);

}  // namespace framework
