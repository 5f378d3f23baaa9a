/*
 * Feeds an answer line by line to the output, as text or as a table row. The header line is itself
 * written as text, because matching comes after the append.
 */
#include "finger/query/ListingRouter.h"

#include "finger/query/ListingFormats.h"
#include "finger/texts/FingerTexts.h"

namespace finger {

bool CListingRouter::RouteLine(std::string_view line) {
  if (matched_ && !tableEnded_) {
    AddRow(line);
  } else {
    output_.AppendLine(TrimTrailingBlanks(line));
  }
  if (!matched_) {
    matched_ = MatchListingHeader(line);
    if (matched_) output_.SetTableColumns(matched_->titles);
  }
  if (!matched_) return false;
  output_.ShowTable(true);
  return true;
}

void CListingRouter::AddRow(std::string_view line) {
  const auto cells = SplitRow(line, *matched_);
  if (cells.front().empty()) {
    tableEnded_ = true;
    return;
  }
  // The count runs on past the limit, so only row 5001 finds it equal to kMaxRows.
  if (rows_ == kMaxRows) output_.ShowNotice(texts::kTableRowsCut);
  if (rows_++ >= kMaxRows) return;
  output_.AddTableRow(cells);
}

}  // namespace finger
