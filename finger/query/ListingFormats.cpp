#include "finger/query/ListingFormats.h"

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
