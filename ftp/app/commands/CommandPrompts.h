#pragma once
// The status-bar prompt and the tool tip of each command: one text, the prompt before the
// newline and the tip after it (a prompt without a newline has no tip of its own).

#include <string_view>

namespace ftpcmd {

// The idle text of the status bar.
inline constexpr int kIdlePromptId = 57345;

// The whole text for `id`; empty when the command has none.
std::string_view CommandPrompt(int id);
// The part before the newline.
std::string_view StatusPrompt(int id);
// The part after the newline; empty when there is none.
std::string_view ToolTipText(int id);

}  // namespace ftpcmd
