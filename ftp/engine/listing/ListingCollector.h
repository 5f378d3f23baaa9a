#pragma once
// A listing sink that keeps the entries of one listing in order: for tools and tests that
// want a listing's entries without a folder tree.

#include "ftp/engine/listing/ListParser.h"

#include <string_view>
#include <vector>

class CListingCollector : public CListingSink {
 public:
  void AddEntry(ListingEntry entry) override;
  void ReviseNames(const ReparseLine& reparse) override;

  const std::vector<ListingEntry>& Entries() const { return entries_; }

 private:
  std::vector<ListingEntry> entries_;
};

// Parses a whole listing given as `chunks` (fed one after another) with `parser`.
std::vector<ListingEntry> ParseListing(CListParser& parser, const std::vector<std::string_view>& chunks);
