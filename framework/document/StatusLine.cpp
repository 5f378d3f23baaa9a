/*
 * Keeps the stored status apart from the shown one: updates are merged into the stored line, and
 * display works on a copy, so the idle text never ends up in the document's status.
 */
#include "framework/document/StatusLine.h"

namespace {
constexpr int kLargestShownRange = 32000;
}

void MergeStatus(StatusLine& stored, int animation, int overlay, std::string_view text, int position,
                 int range) {
  if (animation != kKeepStatusValue) stored.animation = animation;
  if (position != kKeepStatusValue) stored.position = position;
  if (range != kKeepStatusValue) stored.range = range;
  if (text != kKeepStatusText) stored.text = std::string(text);
  stored.overlay = overlay;
}

StatusLine DisplayedStatus(const StatusLine& stored, std::string_view idleText) {
  StatusLine shown = stored;
  if (shown.text.empty()) shown.text = std::string(idleText);
  if (shown.range > kLargestShownRange) {
    const int divisor = shown.range / kLargestShownRange;
    shown.range /= divisor;
    shown.position /= divisor;
  }
  return shown;
}

// For "A/B/C", index 1 drops "A/" and returns "B"; index 5 runs out of slashes and returns "C". An
// index below 0 gives the first part.
std::string SelectAlternative(std::string_view text, int stateIndex) {
  const std::size_t firstSlash = text.find('/');
  if (firstSlash == std::string_view::npos || firstSlash == 0) return std::string(text);
  std::string_view rest = text;
  for (int index = 0;; ++index) {
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || index >= stateIndex) return std::string(rest.substr(0, slash));
    rest.remove_prefix(slash + 1);
  }
}

std::string StatusPromptText(std::string_view prompt, bool isIdlePrompt, std::string_view storedText,
                             int stateIndex) {
  // The stored text replaces the prompt before the choice is made, so it may hold slash-separated
  // alternatives too.
  if (isIdlePrompt && !storedText.empty()) prompt = storedText;
  return SelectAlternative(prompt, stateIndex);
}
