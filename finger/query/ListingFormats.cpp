#include "finger/query/ListingFormats.h"

#include <algorithm>

namespace finger {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return TrimTrailingBlanks(text);
}

}  // namespace

const std::vector<ListingFormat>& ListingTable() {
  // The widths put every cut just before the next heading starts, so that the heading
  // line itself splits into the column titles.
  static const std::vector<ListingFormat> table = {
      {"Login       Name               TTY Idle    When            Office", {9, 21, 4, 5, 16}},
      {"Login       Name              TTY Idle    When            Office", {9, 20, 4, 5, 16}},
      {"Login       Name              TTY Idle    When    Where", {9, 20, 5, 5, 11}},
      {" User    Personal Name          Job   Subsys       Terminal  Console Location",
       {9, 20, 9, 13, 10}},
      {"Login    Name                 TTY  Idle  Login Time   Office     Office Phone",
       {9, 21, 5, 6, 13, 10}},
      {"Login    Name                 Tty  Idle  Login Time   Office     Office Phone",
       {9, 21, 5, 6, 13, 10}},
      {"Login       Name               TTY          Idle    When", {9, 21, 13, 5}},
      {"Login       Name               TTY         Idle    When    Where", {9, 21, 12, 5, 11}},
      {"Login Name      Full Name            Email Address", {16, 21}},
      {"  User     Real Name         Idle  TTY   Host              Where", {9, 19, 7, 5, 17}},
      {"Login    Name                 Tty   Idle  Login Time   Office     Office Phone",
       {9, 21, 5, 7, 13, 11}},
      {"User     Full Name                 Location       Login Time    Idle", {9, 26, 15, 14}},
      {"Login       Name              TTY Idle    When      Location", {9, 21, 3, 6, 11}},
      {"login    name                   host:tty idle when      location        type",
       {9, 18, 10, 4, 5, 10, 16}},
  };
  return table;
}

const std::vector<TitledFormat>& TitledListingFormats() {
  static const std::vector<TitledFormat> table = {
      // The finger program of the BSD systems and Linux's netkit, which in.fingerd runs:
      // login and name columns as wide as their longest entry, "*" before a terminal
      // that refuses messages, the idle time right-aligned under its title.
      {"BSD and netkit finger",
       {{"Login"}, {"Name"}, {"Tty", 1}, {"Idle", 1}, {"Login Time"}, {"Office"}, {"Office Phone"}}},
      // GNU finger: the values start two cells left of the titles, which are indented.
      {"GNU finger",
       {{"User", 2}, {"Real Name", 2}, {"What", 1}, {"Idle", 1}, {"TTY", 1}, {"Host", 1},
        {"Console Location", 2}}},
      // cfingerd's user list (its userlist program).
      {"cfingerd", {{"USERNAME"}, {"Real name"}, {"Idletime"}, {"TTY"}, {"Remote console location"}}},
      // who -uHw, what efingerd's list script shows: the message mark stands between the
      // name and the line, and process numbers are right-aligned.
      {"efingerd (who)", {{"NAME"}, {"LINE", 2, true}, {"TIME"}, {"IDLE"}, {"PID", 4}, {"COMMENT"}}},
  };
  return table;
}

namespace {

// The positions of the titles in the header, in order, each title's words separated by
// one blank and titles by at least one; nothing when the header is something else.
std::optional<std::vector<size_t>> TitlePositions(std::string_view header, const TitledFormat& format) {
  std::vector<size_t> positions;
  size_t at = 0;
  for (const TitledColumn& column : format.columns) {
    const size_t start = header.find_first_not_of(' ', at);
    if (start == std::string_view::npos || header.substr(start, column.title.size()) != column.title)
      return std::nullopt;
    if (!positions.empty() && start == at) return std::nullopt;  // no blank before it
    positions.push_back(start);
    at = start + column.title.size();
    if (at < header.size() && header[at] != ' ') return std::nullopt;  // a longer word
  }
  if (header.find_first_not_of(' ', at) != std::string_view::npos) return std::nullopt;
  return positions;
}

}  // namespace

std::optional<ListingLayout> MatchListingHeader(std::string_view line) {
  if (const auto fixed = FindListingFormat(line)) {
    const ListingFormat& format = ListingTable()[*fixed];
    ListingLayout layout{SplitColumns(format.header, format), {0}, {}, false};
    for (const int width : format.widths) layout.starts.push_back(layout.starts.back() + size_t(width));
    layout.markFirst.assign(layout.starts.size(), false);
    return layout;
  }
  const std::string_view header = TrimTrailingBlanks(line);
  for (const TitledFormat& format : TitledListingFormats()) {
    const auto positions = TitlePositions(header, format);
    if (!positions) continue;
    ListingLayout layout;
    layout.elastic = true;
    for (size_t i = 0; i < format.columns.size(); ++i) {
      const TitledColumn& column = format.columns[i];
      layout.titles.emplace_back(column.title);
      const size_t lead = std::min<size_t>(size_t(column.lead), (*positions)[i]);
      layout.starts.push_back(i == 0 ? 0 : std::max(layout.starts.back() + 1, (*positions)[i] - lead));
      layout.markFirst.push_back(column.markFirst);
    }
    return layout;
  }
  return std::nullopt;
}

std::vector<std::string> SplitRow(std::string_view line, const ListingLayout& layout) {
  std::vector<std::string> cells;
  cells.reserve(layout.starts.size());
  size_t from = 0;
  size_t shift = 0;
  for (size_t i = 0; i < layout.starts.size(); ++i) {
    size_t to = line.size();
    if (i + 1 < layout.starts.size()) {
      to = std::clamp(layout.starts[i + 1] + shift, from, line.size());
      if (layout.elastic && to > from && to < line.size() && line[to - 1] != ' ' && line[to] != ' ') {
        // The value runs on past its column: the cut moves behind it and its blank.
        size_t end = line.find(' ', to);
        end = end == std::string_view::npos ? line.size() : std::min(end + 1, line.size());
        shift += end - to;
        to = end;
      }
    }
    std::string_view cell = Trim(line.substr(from, to - from));
    if (layout.markFirst[i] && cell.size() >= 2 && cell[1] == ' ') cell = Trim(cell.substr(2));
    cells.emplace_back(cell);
    from = to;
  }
  return cells;
}

std::string_view TrimTrailingBlanks(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

std::optional<size_t> FindListingFormat(std::string_view line) {
  const std::string_view trimmed = TrimTrailingBlanks(line);
  const auto& table = ListingTable();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].header == trimmed) return i;
  }
  return std::nullopt;
}

std::vector<std::string> SplitColumns(std::string_view line, const ListingFormat& format) {
  std::vector<std::string> columns;
  columns.reserve(format.ColumnCount());
  for (const int width : format.widths) {
    const size_t take = std::min(line.size(), static_cast<size_t>(width));
    columns.emplace_back(Trim(line.substr(0, take)));
    line.remove_prefix(take);
  }
  columns.emplace_back(Trim(line));
  return columns;
}

}  // namespace finger
