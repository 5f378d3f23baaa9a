/*
 * Gathers appended text in one buffer, hands lines whose end is settled to a callback and keeps
 * the unfinished rest for the next append. Foreground changes are stored as byte offsets into that
 * buffer, so they are rebased whenever a prefix is dropped.
 */
#include "framework/textview/LineSplitter.h"

#include <algorithm>

namespace framework {

void CLineSplitter::SetForeground(uint8_t foreground) {
  if (foreground == currentForeground_) return;
  currentForeground_ = foreground;
  // With nothing buffered no byte can lie before the change, so it becomes the next line's
  // starting colour instead of an entry.
  if (pending_.empty()) {
    lineStartForeground_ = foreground;
    changes_.clear();
    return;
  }
  if (!changes_.empty() && changes_.back().offset == pending_.size()) {
    changes_.back().foreground = foreground;
  } else {
    changes_.push_back({pending_.size(), foreground});
  }
}

void CLineSplitter::Clear() {
  pending_.clear();
  scanned_ = 0;
  changes_.clear();
  lineStartForeground_ = currentForeground_;
}

void CLineSplitter::Append(std::string_view text, const LineSink& onLine) {
  pending_.append(text);
  size_t lineStart = 0;
  size_t nextChange = 0;
  std::vector<ForegroundChange> lineChanges;
  size_t pos = scanned_;
  // Stopping one byte short keeps a final line end back: after "abc\n" scanned_ is 3, and the next
  // append looks at that byte again.
  while (pending_.size() >= 2 && pos < pending_.size() - 1) {
    const char ch = pending_[pos];
    if (ch != '\r' && ch != '\n') {
      ++pos;
      continue;
    }
    lineChanges.clear();
    while (nextChange < changes_.size() && changes_[nextChange].offset <= pos) {
      const ForegroundChange& change = changes_[nextChange++];
      if (change.offset <= lineStart) {
        lineStartForeground_ = change.foreground;
      } else {
        lineChanges.push_back({change.offset - lineStart, change.foreground});
      }
    }
    // The view points into pending_, so the sink must not keep it or append to this splitter
    // during the call.
    onLine(std::string_view(pending_).substr(lineStart, pos - lineStart), lineStartForeground_,
           lineChanges);
    if (!lineChanges.empty()) lineStartForeground_ = lineChanges.back().foreground;
    const size_t endLength = (ch == '\r' && pending_[pos + 1] == '\n') ? 2 : 1;
    lineStart = pos + endLength;
    pos = lineStart;
  }
  scanned_ = std::max(pos, lineStart) - lineStart;
  if (lineStart == 0) return;
  pending_.erase(0, lineStart);
  // Changes that fell on the dropped line end still hold for the next line.
  while (nextChange < changes_.size() && changes_[nextChange].offset <= lineStart) {
    lineStartForeground_ = changes_[nextChange++].foreground;
  }
  changes_.erase(changes_.begin(), changes_.begin() + static_cast<std::ptrdiff_t>(nextChange));
  for (ForegroundChange& change : changes_) change.offset -= lineStart;
}

}  // namespace framework
