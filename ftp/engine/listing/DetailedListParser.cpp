/*
 * Reads a listing line by line and turns each usable line into a folder or a file through the base
 * class's AddFolder and AddFile. What follows the name decides: digits make a file, unless "->"
 * comes next, and other text makes a folder. A line with a name alone is held in the parser and
 * put in front of the next line, so lines must arrive in order.
 */
#include "ftp/engine/listing/DetailedListParser.h"

#include <algorithm>

using listing_text::IsDigit;

namespace {

bool IsWordGap(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipGaps(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsWordGap(text[pos])) ++pos;
  return pos;
}

}  // namespace

std::unique_ptr<CListParser> CDetailedListParser::NewParser() const {
  auto parser = std::make_unique<CDetailedListParser>();
  parser->SetThousandsSeparator(ThousandsSeparator());
  return parser;
}

// A name still held from the last listing would otherwise be joined to the first line of the next.
void CDetailedListParser::ResetForListing() {
  CUnixListParser::ResetForListing();
  pending_ = false;
  pendingText_.clear();
}

void CDetailedListParser::ParseLine(std::string_view input) {
  std::string joined;
  if (pending_) {
    // The joined text obeys the limit of any other line: left unbounded, a run of lines
    // without a gap would be copied again for every line, in time quadratic in the listing.
    joined = std::move(pendingText_);
    // The inner min keeps the unsigned subtraction from wrapping; a full line takes nothing more.
    joined.append(input.substr(0, kMaxLineLength - std::min(joined.size(), kMaxLineLength)));
    input = joined;
    pending_ = false;
    pendingText_.clear();
  }
  const std::string_view line = listing_text::TrimLineEnd(input);
  // Tested after joining, so an indented line is dropped unless it continues a held name.
  if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '\r' || line[0] == '\n') return;

  std::size_t nameEnd = 0;
  while (nameEnd < line.size() && !IsWordGap(line[nameEnd])) ++nameEnd;
  std::size_t pos = SkipGaps(line, nameEnd);
  if (pos == line.size()) {
    pending_ = true;
    pendingText_.assign(line);
    return;
  }
  std::string_view name = line.substr(0, nameEnd);
  // A name that is just "/" stays whole.
  if (name.size() > 1 && name.back() == '/') name.remove_suffix(1);

  // "docs/ = Manuals" gives the folder "docs" with the text "Manuals".
  if (!IsDigit(line[pos])) {
    while (pos < line.size() && (IsWordGap(line[pos]) || line[pos] == '-' || line[pos] == '=')) ++pos;
    AddFolder(name, std::nullopt, line.substr(pos), std::nullopt, line);
    return;
  }
  const std::size_t sizeStart = pos;
  while (pos < line.size() && IsDigit(line[pos])) ++pos;
  const std::string_view size = line.substr(sizeStart, pos - sizeStart);
  if (pos == line.size()) {
    AddFile(name, size, std::string_view(), line);
    return;
  }
  pos = SkipGaps(line, pos);
  if (line.substr(pos, 2) == "->") {
    pos = SkipGaps(line, pos + 2);
    AddFolder(name, std::nullopt, line.substr(pos), std::nullopt, line);
    return;
  }
  // Only one dash is dropped: "a.txt 120 - Notes" gives size "120" and text "Notes".
  if (pos < line.size() && line[pos] == '-') pos = SkipGaps(line, pos + 1);
  AddFile(name, size, line.substr(pos), line);
}
