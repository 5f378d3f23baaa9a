#pragma once
// Shared by the listing parser tests: entries written as one readable line each, so that a
// failure shows the whole entry, and the ways a listing can be cut into chunks.

#include "ftp/engine/listing/ListParserFactory.h"
#include "ftp/engine/listing/ListingCollector.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace listing_test {

// "name | kind | size text | size | info | -> link"
inline std::string Describe(const ListingEntry& entry) {
  std::string text = entry.name;
  text += entry.kind == EntryKind::Folder ? " | folder | " : " | file | ";
  text += entry.sizeText + " | " + std::to_string(entry.size) + " | " + entry.info;
  if (entry.linkTarget) text += " | -> " + *entry.linkTarget;
  return text;
}

inline std::vector<std::string> Describe(const std::vector<ListingEntry>& entries) {
  std::vector<std::string> lines;
  for (const ListingEntry& entry : entries) lines.push_back(Describe(entry));
  return lines;
}

inline std::unique_ptr<CListParser> Parser(HostType type) {
  auto parser = MakeListParser(type);
  parser->SetThousandsSeparator(",");
  return parser;
}

inline std::vector<std::string> ParseWhole(HostType type, std::string_view listing) {
  auto parser = Parser(type);
  return Describe(ParseListing(*parser, {listing}));
}

inline std::vector<std::string> ParseBytewise(HostType type, std::string_view listing) {
  std::vector<std::string_view> chunks;
  for (std::size_t i = 0; i < listing.size(); ++i) chunks.push_back(listing.substr(i, 1));
  auto parser = Parser(type);
  return Describe(ParseListing(*parser, chunks));
}

// Random cuts, empty chunks included; the seed makes a failure repeatable.
inline std::vector<std::string> ParseRandomSplits(HostType type, std::string_view listing, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> length(0, 40);
  std::vector<std::string_view> chunks;
  for (std::size_t pos = 0; pos < listing.size();) {
    const std::size_t n = std::min(length(random), listing.size() - pos);
    chunks.push_back(listing.substr(pos, n));
    pos += n;
  }
  auto parser = Parser(type);
  return Describe(ParseListing(*parser, chunks));
}

}  // namespace listing_test
