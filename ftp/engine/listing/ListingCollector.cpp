/*
 * Collects entries in arrival order and replaces them in place when names are revised;
 * ParseListing drives a parser through one complete listing.
 */
#include "ftp/engine/listing/ListingCollector.h"

void CListingCollector::AddEntry(ListingEntry entry) { entries_.push_back(std::move(entry)); }

void CListingCollector::ReviseNames(const ReparseLine& reparse) {
  for (ListingEntry& entry : entries_) {
    if (entry.rawLine.empty()) continue;
    std::optional<ListingEntry> again = reparse(entry.rawLine);
    if (!again || again->name == entry.name) continue;
    // The reread entry may come without its raw line, so the original is kept.
    again->rawLine = std::move(entry.rawLine);
    entry = std::move(*again);
  }
}

std::vector<ListingEntry> ParseListing(CListParser& parser, const std::vector<std::string_view>& chunks) {
  CListingCollector collector;
  parser.BeginListing(collector);
  for (std::size_t i = 0; i < chunks.size(); ++i) parser.Feed(chunks[i], i + 1 == chunks.size());
  // Without chunks, the end must still be signalled.
  if (chunks.empty()) parser.Feed({}, true);
  parser.EndListing();
  return collector.Entries();
}
