// Listings captured from real servers (tests/fixtures/listings/capture.sh) over a folder
// with a subfolder, a link to it, a name with blanks, an empty file, a file just above
// 1 KiB and one above 4 GiB.

#include "tests/unit/listing/ListingTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace listing_test;

namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/listings/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Summaries(const std::vector<ListingEntry>& entries) {
  std::vector<std::string> lines;
  for (const ListingEntry& entry : entries) {
    const char* kind = entry.kind == EntryKind::File ? "file" : entry.linkTarget ? "link" : "folder";
    lines.push_back(entry.name + "\t" + std::to_string(entry.size) + "\t" + kind +
                    (entry.linkTarget ? " -> " + *entry.linkTarget : ""));
  }
  return lines;
}

}  // namespace

TEST(ServerListing, CapturedListingsGiveThePreparedFolder) {
  const std::vector<std::string> expected = {
      "big.iso\t5368709121\tfile",
      "bin\t3\tlink -> pub",
      "empty\t0\tfile",
      "name with blanks.txt\t1025\tfile",
      "pub\t4096\tfolder",
  };
  for (const char* fixture : {"pyftpdlib.list", "vsftpd.list"}) {
    SCOPED_TRACE(fixture);
    const std::string listing = ReadFixture(fixture);
    ASSERT_FALSE(listing.empty());
    auto parser = Parser(HostType::Unix);
    EXPECT_EQ(Summaries(ParseListing(*parser, {listing})), expected);
    EXPECT_EQ(ParseBytewise(HostType::Unix, listing), ParseWhole(HostType::Unix, listing));
    EXPECT_EQ(ParseRandomSplits(HostType::Unix, listing, 7), ParseWhole(HostType::Unix, listing));
  }
}
