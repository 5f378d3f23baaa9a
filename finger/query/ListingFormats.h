#pragma once
// The header lines of the user listings common finger servers send, with the widths at
// which their columns are cut, and the cutting itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace finger {

struct ListingFormat {
  std::string_view header;  // exact, without trailing blanks
  // Characters of every column but the last, which takes the rest of the line.
  std::vector<int> widths;
  int ColumnCount() const { return static_cast<int>(widths.size()) + 1; }
};

// The known formats, in the order they are tried.
const std::vector<ListingFormat>& ListingTable();

// The index of the format whose header equals `line` once its trailing blanks are gone;
// nothing when none does.
std::optional<size_t> FindListingFormat(std::string_view line);

// Cuts a line into the format's columns, each trimmed of blanks on both sides; columns
// beyond the end of a short line are empty.
std::vector<std::string> SplitColumns(std::string_view line, const ListingFormat& format);

// The line without blanks at its end.
std::string_view TrimTrailingBlanks(std::string_view line);

}  // namespace finger
