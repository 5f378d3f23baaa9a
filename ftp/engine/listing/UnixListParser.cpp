#include "ftp/engine/listing/UnixListParser.h"

#include <algorithm>

using listing_text::IsAsciiLetter;
using listing_text::IsBlank;
using listing_text::IsDigit;

namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

bool IsEnglishMonth(std::string_view word) {
  static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  for (std::string_view month : kMonths) {
    if (listing_text::StartsWithNoCase(word, month)) return true;
  }
  return false;
}

// Finds the date group "Mon DD HH:MM" or "Mon DD YYYY" before `limit` and returns the
// offset of the blank right after it, which is where the name column of this line is.
// A three-letter owner with a small numeric group ("bin 77 1234") has the same shape, so a
// group that starts with a month name wins over one that comes earlier; other words still
// count, for servers that write their months in another language.
std::optional<std::size_t> FindDateEnd(std::string_view line, std::size_t limit) {
  std::optional<std::size_t> firstOtherWord;
  for (std::size_t i = 1; i + 3 < limit; ++i) {
    if (!IsBlank(line[i - 1]) || !IsAsciiLetter(line[i]) || !IsAsciiLetter(line[i + 1]) ||
        !IsAsciiLetter(line[i + 2]) || !IsBlank(line[i + 3])) {
      continue;
    }
    std::size_t pos = SkipBlanks(line, i + 3);
    std::size_t after = SkipDigits(line, pos);
    if (after == pos || after - pos > 2 || after >= limit || !IsBlank(line[after])) continue;
    pos = SkipBlanks(line, after);
    after = SkipDigits(line, pos);
    const std::size_t leading = after - pos;
    const bool year = leading == 4;
    if (!year) {
      const bool hours = leading >= 1 && leading <= 2 && after < line.size() && line[after] == ':';
      const std::size_t minutes = hours ? SkipDigits(line, after + 1) : after;
      if (!hours || minutes - (after + 1) != 2) continue;
      after = minutes;
    }
    if (after >= limit || !IsBlank(line[after])) continue;
    if (IsEnglishMonth(line.substr(i, 3))) return after;
    if (!firstOtherWord) firstOtherWord = after;
  }
  return firstOtherWord;
}

// In the MS-DOS layout "<DIR>" stands at the left of the size column, whose right edge is
// followed by the one blank before the name: up to this many blanks after it are layout.
constexpr std::size_t kBlanksAfterDirMarker = 10;

// The MS-DOS layout "01-12-20  10:30AM       <DIR>          name" or "... 1234 name":
// returns the offset of the blank right before the name. The name starts one blank after
// the size column, so blanks beyond that belong to the name.
std::optional<std::size_t> FindDosFieldsEnd(std::string_view line, std::size_t limit) {
  std::size_t pos = 0;
  while (pos < limit && (IsDigit(line[pos]) || line[pos] == '-' || line[pos] == '/' || line[pos] == '.')) ++pos;
  if (pos == 0 || pos >= limit || !IsBlank(line[pos])) return std::nullopt;
  pos = SkipBlanks(line, pos);
  const std::size_t timeStart = pos;
  while (pos < limit && (IsDigit(line[pos]) || line[pos] == ':')) ++pos;
  if (pos == timeStart) return std::nullopt;
  if (pos + 1 < limit && (line[pos] == 'A' || line[pos] == 'P' || line[pos] == 'a' || line[pos] == 'p') &&
      (line[pos + 1] == 'M' || line[pos + 1] == 'm')) {
    pos += 2;
  }
  if (pos >= limit || !IsBlank(line[pos])) return std::nullopt;
  pos = SkipBlanks(line, pos);
  std::size_t layoutBlanks = 1;
  if (line.substr(pos, 5) == "<DIR>") {
    pos += 5;
    layoutBlanks = kBlanksAfterDirMarker;
  } else {
    const std::size_t sizeStart = pos;
    pos = SkipDigits(line, pos);
    if (pos == sizeStart) return std::nullopt;
  }
  if (pos >= limit || !IsBlank(line[pos])) return std::nullopt;
  const std::size_t nameStart = std::min(SkipBlanks(line, pos), pos + layoutBlanks);
  if (nameStart >= limit) return std::nullopt;
  return nameStart - 1;
}

}  // namespace

std::unique_ptr<CListParser> CUnixListParser::NewParser() const {
  auto parser = std::make_unique<CUnixListParser>();
  parser->SetThousandsSeparator(ThousandsSeparator());
  return parser;
}

void CUnixListParser::ResetForListing() {
  nameColumn_ = -1;
  movedLeft_ = false;
  reparsing_ = false;
}

void CUnixListParser::ParseLine(std::string_view rawInput) {
  if (listing_text::StartsWithNoCase(rawInput, "total")) return;
  std::size_t length = rawInput.size();
  while (length > 1) {
    const char c = rawInput[length - 1];
    if (c != '\r' && c != '\n' && !IsBlank(c)) break;
    --length;
  }
  const std::string_view line = rawInput.substr(0, length);
  if (line.empty()) return;

  std::size_t nameEnd = line.size();
  std::optional<std::string_view> linkTarget;
  if (line[0] == 'l') {
    const std::size_t arrow = line.find("->");
    if (arrow != std::string_view::npos) {
      nameEnd = arrow;
      while (nameEnd > 0 && IsBlank(line[nameEnd - 1])) --nameEnd;
      linkTarget = line.substr(SkipBlanks(line, arrow + 2));
    }
  }
  if (nameEnd == 0) return;
  const std::size_t last = nameEnd - 1;

  const bool dosStyle = IsDigit(line[0]);
  // Lines in a known layout say where their name starts; the learnt name column is only
  // for lines in layouts the parser does not know.
  std::optional<std::size_t> found = dosStyle ? FindDosFieldsEnd(line, nameEnd) : FindDateEnd(line, nameEnd);
  if (!found) found = NameBlankFromColumn(line, last);
  if (!found) return;
  const std::size_t blank = *found;

  const std::string_view name = line.substr(blank + 1, nameEnd - (blank + 1));
  if (name.empty() || name == "." || name == "..") return;
  const std::string_view rawLine = reparsing_ ? std::string_view() : line;
  const std::string_view before = line.substr(0, blank + 1);

  if (dosStyle) {
    const std::string_view fields = TrimBlanks(before);
    const std::size_t wordStart = fields.find_last_of(' ');
    const std::string_view word =
        wordStart == std::string_view::npos ? fields : fields.substr(wordStart + 1);
    const std::string_view info =
        wordStart == std::string_view::npos ? std::string_view() : TrimBlanks(fields.substr(0, wordStart));
    if (!word.empty() && IsDigit(word[0])) {
      AddFile(name, word, info, rawLine);
    } else {
      AddFolder(name, std::nullopt, info, std::nullopt, rawLine);
    }
    return;
  }

  std::string_view info;
  std::optional<std::string_view> size;
  std::size_t monthEnd = before.size();
  while (monthEnd > 0 && !IsAsciiLetter(before[monthEnd - 1])) --monthEnd;
  if (monthEnd > 0) {
    std::size_t month = monthEnd;
    while (month > 0 && IsAsciiLetter(before[month - 1])) --month;
    info = TrimBlanks(before.substr(month));
    if (month > 0 && IsBlank(before[month - 1])) {
      std::size_t sizeEnd = month - 1;
      while (sizeEnd > 0 && IsBlank(before[sizeEnd - 1])) --sizeEnd;
      std::size_t sizeStart = sizeEnd;
      while (sizeStart > 0 && IsDigit(before[sizeStart - 1])) --sizeStart;
      if (sizeStart < sizeEnd) size = before.substr(sizeStart, sizeEnd - sizeStart);
    }
  }

  if (line[0] == 'd' || line[0] == 'l') {
    AddFolder(name, size, info, linkTarget, rawLine);
  } else {
    AddFile(name, size, info, rawLine);
  }
}

std::optional<std::size_t> CUnixListParser::NameBlankFromColumn(std::string_view line, std::size_t last) {
  const int columnBefore = nameColumn_;
  std::size_t blank = columnBefore >= 0 ? std::min(static_cast<std::size_t>(columnBefore), last) : last;
  while (blank > 0 && !IsBlank(line[blank])) --blank;
  if (!IsBlank(line[blank])) return std::nullopt;
  if (reparsing_) return blank;

  if (columnBefore >= 0 && static_cast<int>(blank) < columnBefore) movedLeft_ = true;
  nameColumn_ = static_cast<int>(blank);
  if (movedLeft_ && firstAdjust_) {
    firstAdjust_ = false;
    const auto old = static_cast<std::size_t>(columnBefore);
    if (old + 2 <= last && !IsBlank(line[old]) && IsBlank(line[old + 1]) && !IsBlank(line[old + 2])) {
      nameColumn_ = columnBefore;
      movedLeft_ = false;
      return old + 1;
    }
  }
  return blank;
}

void CUnixListParser::FinishListing() {
  if (!movedLeft_ || !Sink()) return;
  reparsing_ = true;
  Sink()->ReviseNames([this](std::string_view rawLine) { return ParseDetached(rawLine); });
  reparsing_ = false;
}

std::unique_ptr<CListParser> CNtListParser::NewParser() const {
  auto parser = std::make_unique<CNtListParser>();
  parser->SetThousandsSeparator(ThousandsSeparator());
  return parser;
}

void CNtListParser::AdjustPwdPath(std::string& path) const {
  std::replace(path.begin(), path.end(), '/', '\\');
}
