#pragma once
// Routes the lines of an answer to a query for every user: the lines before a known
// header stay text, the header turns the output into a table, each following line is a
// row until a row without a first column ends the table, and the rest is text again.

#include "finger/query/FingerOutput.h"
#include "finger/query/ListingFormats.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace finger {

class CListingRouter {
 public:
  // More rows than this are not added to the table (the window says so once).
  static constexpr size_t kMaxRows = 5000;

  explicit CListingRouter(CFingerOutput& output) : output_(output) {}

  // Places one line; true when it belongs to the table (header or later), so that it is
  // not kept as leftover text.
  bool RouteLine(std::string_view line);

  const std::optional<ListingLayout>& MatchedLayout() const { return matched_; }
  bool TableEnded() const { return tableEnded_; }

 private:
  void AddRow(std::string_view line);

  CFingerOutput& output_;
  std::optional<ListingLayout> matched_;
  bool tableEnded_ = false;
  size_t rows_ = 0;
};

}  // namespace finger
