#pragma once
// Cuts appended text into lines at CR LF, CR or LF. A line end that is the very last
// character waits for more text (a CR there may still be followed by LF). Foreground
// changes requested between pieces of text travel with the bytes they apply to.
//
// Each byte is scanned once and the consumed prefix is dropped once per append, so
// appending stays linear however the text is split.

#include "framework/textview/LineDecoder.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class CLineSplitter {
 public:
  // `line` has no line end; `initialForeground` and `changes` describe its colours.
  using LineSink = std::function<void(std::string_view line, uint8_t initialForeground,
                                      const std::vector<ForegroundChange>& changes)>;

  void Append(std::string_view text, const LineSink& onLine);
  // Text appended from now on starts in this foreground.
  void SetForeground(uint8_t foreground);
  void Clear();
  const std::string& Pending() const { return pending_; }

 private:
  std::string pending_;
  size_t scanned_ = 0;  // bytes of pending_ known to hold no usable line end
  uint8_t lineStartForeground_ = 7;
  uint8_t currentForeground_ = 7;
  std::vector<ForegroundChange> changes_;  // offsets into pending_
};

}  // namespace framework
