#pragma once
// The page flow of a wizard without any widgets: which page is shown, where Next and Back
// lead (in the order pages were added, or by a jump a page asks for), which buttons are
// offered, and what finishing writes into the `Wizard` setting. A page reached by a jump
// remembers the page that jumped, so that Back retraces the jump; moving backward never
// overwrites those memories.

#include <cstdint>
#include <optional>
#include <vector>

namespace framework {

struct WizardButtons {
  bool back = false;
  bool next = false;
  bool finish = false;
  bool operator==(const WizardButtons&) const = default;
};

// What a page answered when the user pressed Next, Back or Finish.
struct WizardStep {
  bool dataValid = true;  // the controls' data could be taken
  bool accepted = true;   // the page's own handler agreed
  int jumpTo = 0;         // Next only: the page id to go to instead of the next one (0: none)
};

struct WizardFinish {
  bool finished = false;
  // The value the `Wizard` setting takes: 0 when the first page's switch was ticked, 1 when
  // it was not; nothing when the finishing page has no switch.
  std::optional<uint32_t> wizardSetting;
};

class WizardFlow {
 public:
  // The ids of the pages in the order they were added; ids are non-zero and distinct. The
  // first page carries the switch and is shown first; the last one offers Finish.
  explicit WizardFlow(std::vector<int> pageIds);

  int Current() const { return pages_.empty() ? 0 : pages_[current_].id; }
  int CurrentIndex() const { return static_cast<int>(current_); }
  int IndexOf(int id) const;  // -1 when there is no such page
  bool IsFirst() const { return current_ == 0; }
  bool IsLast() const { return !pages_.empty() && current_ + 1 == pages_.size(); }
  bool HasSwitch() const { return IsFirst(); }

  // The buttons of the current page; on the first page a ticked switch offers Finish
  // instead of Next.
  WizardButtons Buttons(bool switchTicked = false) const;

  // The jump Back will take from page `id` (0: the previous page in order).
  int BackPageOf(int id) const;
  void SetBackPage(int id) { Page().backPage = id; }

  // Each returns whether another page became current.
  bool Next(const WizardStep& step);
  bool Back(const WizardStep& step);
  // Going straight to a page, as the sheet's own selection does; it is activated like any.
  bool Select(int id);
  WizardFinish Finish(bool switchTicked, const WizardStep& step) const;

 private:
  struct PageState {
    int id = 0;
    int backPage = 0;
  };
  PageState& Page() { return pages_[current_]; }
  void Activate(size_t index);

  std::vector<PageState> pages_;
  size_t current_ = 0;
  // The id of the page that made the last jump forward; -1 while moving backward.
  int returnPage_ = 0;
};

}  // namespace framework
