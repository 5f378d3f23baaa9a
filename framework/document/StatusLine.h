#pragma once
// The status line a document keeps for its frame: text, progress and the animation of
// the status monitor. Updates may keep any part as it is.

#include <string>
#include <string_view>

// A status text made of character code 1 keeps the text shown before.
inline constexpr std::string_view kKeepStatusText = "\x01";
// A number of -1 keeps the value shown before.
inline constexpr int kKeepStatusValue = -1;
inline constexpr int kInitialAnimation = 3;

struct StatusLine {
  int animation = kInitialAnimation;
  int overlay = 0;
  std::string text;
  int position = 0;
  int range = 0;
};

// Merges an update into `stored`: -1 and the keep text leave their part as it was. The
// overlay is always taken.
void MergeStatus(StatusLine& stored, int animation, int overlay, std::string_view text, int position,
                 int range);

// What the frame shows for `stored`: the idle text when there is no text, and a range
// above 32000 scaled down, with the position, so that it fits the progress control.
StatusLine DisplayedStatus(const StatusLine& stored, std::string_view idleText);

// A text with slashes holds one alternative per state of the document: the part at
// `stateIndex` (counted from 0; past the end, the last part). A text without a slash, or
// whose first character is the slash, is used whole.
std::string SelectAlternative(std::string_view text, int stateIndex);

// The text the status bar shows for a command's prompt or the idle prompt. For the idle
// prompt a stored status text of the active document is shown instead.
std::string StatusPromptText(std::string_view prompt, bool isIdlePrompt, std::string_view storedText,
                             int stateIndex);
