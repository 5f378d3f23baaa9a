#include "ftp/engine/listing/MlsdListParser.h"

namespace {

using listing_text::IsDigit;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

bool SplitMachineListingLine(std::string_view line, std::map<std::string, std::string>& facts, std::string& name) {
  facts.clear();
  // The name follows the first blank; facts never contain one.
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos || blank + 1 >= line.size()) return false;
  std::string_view list = line.substr(0, blank);
  name = std::string(line.substr(blank + 1));
  while (!list.empty()) {
    const size_t end = list.find(';');
    const std::string_view fact = list.substr(0, end);
    const size_t equals = fact.find('=');
    if (equals != std::string_view::npos && equals > 0) {
      facts[Lower(fact.substr(0, equals))] = std::string(fact.substr(equals + 1));
    }
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return !facts.empty() && !name.empty();
}

std::string MachineTimeText(std::string_view modify) {
  const std::string_view whole = modify.substr(0, modify.find('.'));
  if (whole.size() != 14 || !AllDigits(whole)) return {};
  std::string text;
  text.append(whole.substr(0, 4)).append("-").append(whole.substr(4, 2)).append("-").append(whole.substr(6, 2));
  text.append(" ").append(whole.substr(8, 2)).append(":").append(whole.substr(10, 2));
  return text;
}

std::unique_ptr<CListParser> CMlsdListParser::NewParser() const {
  auto parser = std::make_unique<CMlsdListParser>();
  parser->SetThousandsSeparator(ThousandsSeparator());
  return parser;
}

void CMlsdListParser::ParseLine(std::string_view rawLine) {
  const std::string_view line = listing_text::TrimLineEnd(rawLine);
  std::map<std::string, std::string> facts;
  std::string name;
  if (!SplitMachineListingLine(line, facts, name)) return;
  // A name with a slash would name a place outside the folder listed.
  if (name == "." || name == ".." || name.find('/') != std::string::npos) return;
  const std::string type = Lower(facts["type"]);
  if (type == "cdir" || type == "pdir") return;
  const std::string info = MachineTimeText(facts["modify"]);
  std::optional<std::string_view> size;
  const auto sizeFact = facts.find("size");
  if (sizeFact != facts.end() && AllDigits(sizeFact->second)) size = sizeFact->second;
  if (type == "dir") {
    AddFolder(name, size, info, std::nullopt, rawLine);
    return;
  }
  // Links: "OS.unix=slink:/target" (pyftpdlib, ProFTPD) or "OS.unix=symlink" (vsftpd has no
  // MLSD; others name the target nowhere). A link is kept like LIST keeps one: as a folder
  // link, which the folder model tries to enter and takes for a file when that is refused.
  if (type.rfind("os.unix=slink", 0) == 0 || type == "os.unix=symlink") {
    const std::string& original = facts["type"];
    const size_t colon = original.find(':');
    const std::string target = colon == std::string::npos ? name : original.substr(colon + 1);
    AddFolder(name, size, info, std::string_view(target), rawLine);
    return;
  }
  AddFile(name, size, info, rawLine);
}
