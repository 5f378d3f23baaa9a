/*
 * Reads VMS listings in which one entry may span two lines, and converts paths to and from the
 * bracketed form. ParseLine holds a name that stands alone in pendingText_ until the next line
 * brings its columns, so lines must arrive in order. Block counts become bytes before the entry
 * goes to AddFolder or AddFile.
 */
#include "ftp/engine/listing/VmsListParser.h"

#include "ftp/engine/listing/SizeText.h"

#include <limits>

using listing_text::IsBlank;
using listing_text::IsDigit;

namespace {

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

std::size_t WordEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && !IsBlank(text[pos])) ++pos;
  return pos;
}

constexpr std::int64_t kBlockSize = 512;

}  // namespace

std::unique_ptr<CListParser> CVmsListParser::NewParser() const {
  auto parser = std::make_unique<CVmsListParser>();
  parser->SetThousandsSeparator(ThousandsSeparator());
  return parser;
}

// A name left waiting by one listing must not join the first line of the next.
void CVmsListParser::ResetForListing() {
  pending_ = false;
  pendingText_.clear();
}

void CVmsListParser::ParseLine(std::string_view input) {
  const std::string_view line = listing_text::TrimLineEnd(input);
  if (line.empty() || listing_text::StartsWithNoCase(line, "total")) return;

  std::string name;
  std::string_view rest;  // what follows the name
  // A line that is not indented starts a new entry, even while a name is waiting; the waiting name
  // is then dropped.
  if (!pending_ || !IsBlank(line[0])) {
    if (IsBlank(line[0])) return;
    const std::size_t nameEnd = WordEnd(line, 0);
    if (SkipBlanks(line, nameEnd) == line.size()) {
      pending_ = true;
      pendingText_.assign(line.substr(0, nameEnd));
      return;
    }
    name.assign(line.substr(0, nameEnd));
    rest = line.substr(nameEnd + 1);
  } else {
    name = std::move(pendingText_);
    rest = line;
  }
  pending_ = false;
  pendingText_.clear();

  const std::size_t sizeStart = SkipBlanks(rest, 0);
  const std::size_t sizeEnd = WordEnd(rest, sizeStart);
  const std::size_t infoStart = SkipBlanks(rest, sizeEnd);
  // Header and summary lines ("Directory DISK$USER:[ANON]") have no block count; they
  // are passed over, and the lines after them still count.
  if (sizeStart == sizeEnd || infoStart == rest.size() || !IsDigit(rest[sizeStart])) return;

  // Reading stops at the first character that is not a digit, so "3/6" counts as 3 blocks, or 1536
  // bytes.
  const std::int64_t blocks = ParseDecimalPrefix(rest.substr(sizeStart));
  const std::int64_t bytes = blocks > std::numeric_limits<std::int64_t>::max() / kBlockSize
                                 ? std::numeric_limits<std::int64_t>::max()
                                 : blocks * kBlockSize;
  const std::string sizeDecimal = std::to_string(bytes);
  const std::string_view info = rest.substr(infoStart);
  // Name and columns are joined again, so a wrapped entry also keeps one complete raw line.
  std::string rawLine = name;
  rawLine += ' ';
  rawLine.append(rest);

  const std::size_t dir = name.find(".DIR");
  if (dir != std::string::npos) {
    // Cuts the type and version off: "SRC.DIR;1" becomes "SRC".
    name.resize(dir);
    if (name.empty()) return;
    AddFolder(name, sizeDecimal, info, std::nullopt, rawLine);
  } else {
    AddFile(name, sizeDecimal, info, rawLine);
  }
}

// Expects the bracketed form OnEnterFolder made and drops its first and last character: "[A.B]"
// becomes "A.B".
void CVmsListParser::OnFolderInaccessible(std::string& path) const {
  if (path.size() >= 2) path = path.substr(1, path.size() - 2);
}

void CVmsListParser::OnEnterFolder(std::string& path) const { path = "[" + path + "]"; }

// Keeps only what the brackets enclose, so "DISK:[A.B]" becomes "A.B"; a path without a bracket
// pair stays unchanged.
void CVmsListParser::AdjustPwdPath(std::string& path) const {
  const std::size_t open = path.find('[');
  if (open == std::string::npos) return;
  const std::size_t close = path.find(']', open + 1);
  if (close == std::string::npos) return;
  path = path.substr(open + 1, close - open - 1);
}
