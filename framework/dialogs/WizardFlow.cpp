/*
 * Tracks the current wizard page and moves it in page order or by jumps. Next and Back first
 * record the direction in returnPage_, and Activate then stores that value in the page it enters
 * unless the move is backward. Back reads the stored page id to retrace a jump.
 */
#include "framework/dialogs/WizardFlow.h"

namespace framework {

WizardFlow::WizardFlow(std::vector<int> pageIds) {
  pages_.reserve(pageIds.size());
  for (int id : pageIds) pages_.push_back({id, 0});
  if (!pages_.empty()) Activate(0);
}

int WizardFlow::IndexOf(int id) const {
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

WizardButtons WizardFlow::Buttons(bool switchTicked) const {
  WizardButtons buttons;
  if (pages_.empty()) return buttons;
  buttons.back = !IsFirst();
  const bool finishes = IsLast() || (HasSwitch() && switchTicked);
  buttons.next = !finishes;
  buttons.finish = finishes;
  return buttons;
}

int WizardFlow::BackPageOf(int id) const {
  const int index = IndexOf(id);
  return index < 0 ? 0 : pages_[index].backPage;
}

void WizardFlow::Activate(size_t index) {
  current_ = index;
  if (returnPage_ != -1) pages_[current_].backPage = returnPage_;
}

bool WizardFlow::Next(const WizardStep& step) {
  if (pages_.empty() || !step.dataValid) return false;
  // Zero makes a plain step clear an older jump. With pages 10, 20 and 30, a jump from 10 stores
  // 10 in page 30 and Back returns to 10; reaching 30 later from 20 stores 0, so Back then leads
  // to 20.
  returnPage_ = 0;
  if (!step.accepted) return false;
  if (step.jumpTo != 0) {
    const int target = IndexOf(step.jumpTo);
    if (target < 0) return false;
    returnPage_ = Current();
    Activate(static_cast<size_t>(target));
    return true;
  }
  if (IsLast()) return false;
  Activate(current_ + 1);
  return true;
}

bool WizardFlow::Back(const WizardStep& step) {
  if (pages_.empty() || !step.dataValid) return false;
  // Tells Activate to leave the entered page's own backPage alone, so a chain of jumps can be
  // retraced one by one.
  returnPage_ = -1;
  if (!step.accepted) return false;
  const int backPage = Page().backPage;
  if (backPage != 0) {
    const int target = IndexOf(backPage);
    // An id that matches no page falls through to the previous page in order.
    if (target >= 0) {
      Activate(static_cast<size_t>(target));
      return true;
    }
  }
  if (IsFirst()) return false;
  Activate(current_ - 1);
  return true;
}

bool WizardFlow::Select(int id) {
  const int target = IndexOf(id);
  if (target < 0) return false;
  Activate(static_cast<size_t>(target));
  return true;
}

WizardFinish WizardFlow::Finish(bool switchTicked, const WizardStep& step) const {
  WizardFinish result;
  if (pages_.empty()) return result;
  // The switch is written whatever the page answers, as the user saw it when pressing Finish.
  if (HasSwitch()) result.wizardSetting = switchTicked ? 0u : 1u;
  result.finished = step.dataValid && step.accepted;
  return result;
}

}  // namespace framework
