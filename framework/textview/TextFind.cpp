/*
 * Finds the next occurrence of a pattern by comparing it cell by cell with the stored lines, one
 * line at a time, so a match never spans two lines. The pattern is decoded to cells and, unless
 * case matters, folded once before the scan; MatchesAt then folds just the line's side. The caller
 * keeps the returned match and passes it back to continue.
 */
#include "framework/textview/TextFind.h"

#include <QChar>

namespace framework {
namespace {

// Folding maps one cell to one cell, so offsets and lengths stay the same.
char32_t Fold(char32_t ch) { return QChar::toUpper(ch); }
bool IsWordCell(char32_t ch) { return QChar::isLetterOrNumber(ch); }

// The caller must ensure that pos + pattern.size() does not exceed cells.size().
bool MatchesAt(const LineCells& cells, const std::u32string& pattern, size_t pos,
               const FindOptions& options) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char32_t ch = options.matchCase ? cells[pos + i] : Fold(cells[pos + i]);
    if (ch != pattern[i]) return false;
  }
  if (!options.wholeWord) return true;
  if (pos > 0 && IsWordCell(cells[pos - 1])) return false;
  const size_t after = pos + pattern.size();
  return after >= cells.size() || !IsWordCell(cells[after]);
}

}  // namespace

std::u32string Utf8ToCells(std::string_view text) {
  DecodedLine decoded = CLineDecoder().Decode(text, DecodeBufferSize(text.size()));
  return decoded.text;
}

std::optional<FindMatch> FindNextMatch(const CTextLines& lines, const FindOptions& options,
                                       const FindMatch& last) {
  std::u32string pattern = Utf8ToCells(options.text);
  if (pattern.empty() || lines.LineCount() == 0) return std::nullopt;
  if (!options.matchCase) {
    for (char32_t& ch : pattern) ch = Fold(ch);
  }
  const auto lineCount = static_cast<int64_t>(lines.LineCount());
  const bool resume = last.line >= 0 && last.line < lineCount;
  int64_t line = resume ? last.line : (options.down ? 0 : lineCount - 1);
  for (bool first = true; line >= 0 && line < lineCount;
       line += options.down ? 1 : -1, first = false) {
    const LineCells cells = lines.Cells(static_cast<size_t>(line));
    if (cells.size() < pattern.size()) continue;
    const auto lastStart = static_cast<int64_t>(cells.size() - pattern.size());
    int64_t start = options.down ? 0 : lastStart;
    // One cell past the last start, so overlapping matches are found: "aa" in "aaa" matches at 0,
    // then at 1. Going up from offset 0 gives -1, which skips the line.
    if (first && resume) start = options.down ? last.offset + 1 : last.offset - 1;
    if (options.down) {
      for (int64_t pos = std::max<int64_t>(start, 0); pos <= lastStart; ++pos) {
        if (MatchesAt(cells, pattern, size_t(pos), options)) {
          return FindMatch{line, pos, int64_t(pattern.size())};
        }
      }
    } else {
      for (int64_t pos = std::min(start, lastStart); pos >= 0; --pos) {
        if (MatchesAt(cells, pattern, size_t(pos), options)) {
          return FindMatch{line, pos, int64_t(pattern.size())};
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace framework
