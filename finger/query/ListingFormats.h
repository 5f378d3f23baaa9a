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

// A format of today's servers, known by its column titles in order whatever the blanks
// between them: some servers widen their columns to fit the longest name or login. Each
// column starts where its title starts, less `lead` cells for values that stand out to
// the left of their title (right-aligned numbers, a mark before a terminal name).
struct TitledColumn {
  std::string_view title;
  int lead = 0;
  // The value starts with a one-character mark and a blank (who's message permission),
  // which the cell leaves out.
  bool markFirst = false;
};
struct TitledFormat {
  std::string_view server;  // whose format it is, for the reader of this table
  std::vector<TitledColumn> columns;
};
const std::vector<TitledFormat>& TitledListingFormats();

// Where the columns of a recognised header start, and how rows are cut.
struct ListingLayout {
  std::vector<std::string> titles;
  std::vector<size_t> starts;  // of every column; the first is 0
  std::vector<bool> markFirst;
  // A value longer than its column pushes the later cuts to the right, as the servers
  // with titled formats print it, instead of being cut in the middle.
  bool elastic = false;
};

// The layout of a header line: the exact formats first, then the titled ones.
std::optional<ListingLayout> MatchListingHeader(std::string_view line);
std::vector<std::string> SplitRow(std::string_view line, const ListingLayout& layout);

// The index of the format whose header equals `line` once its trailing blanks are gone;
// nothing when none does.
std::optional<size_t> FindListingFormat(std::string_view line);

// Cuts a line into the format's columns, each trimmed of blanks on both sides; columns
// beyond the end of a short line are empty.
std::vector<std::string> SplitColumns(std::string_view line, const ListingFormat& format);

// The line without blanks at its end.
std::string_view TrimTrailingBlanks(std::string_view line);

}  // namespace finger
