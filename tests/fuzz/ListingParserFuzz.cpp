// Fuzzes one listing parser (chosen at build time by VELMORA_FUZZ_HOST_TYPE, or the MLSD
// parser with VELMORA_FUZZ_MACHINE_LISTING). The first
// input byte picks how the rest is cut into chunks; the entries must not depend on the cut,
// and every entry must have a name.

#include "ftp/engine/listing/ListParserFactory.h"
#include "ftp/engine/listing/ListingCollector.h"
#include "ftp/engine/listing/MlsdListParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

bool SameEntries(const std::vector<ListingEntry>& a, const std::vector<ListingEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].name != b[i].name || a[i].size != b[i].size ||
        a[i].sizeText != b[i].sizeText || a[i].info != b[i].info || a[i].linkTarget != b[i].linkTarget) {
      return false;
    }
  }
  return true;
}

std::unique_ptr<CListParser> MakeParser() {
#ifdef VELMORA_FUZZ_MACHINE_LISTING
  return std::make_unique<CMlsdListParser>();
#else
  return MakeListParser(static_cast<HostType>(VELMORA_FUZZ_HOST_TYPE));
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t step = data[0] % 17 + 1;
  const std::string_view listing(reinterpret_cast<const char*>(data + 1), size - 1);
  auto wholeParser = MakeParser();
  const std::vector<ListingEntry> whole = ParseListing(*wholeParser, {listing});

  std::vector<std::string_view> chunks;
  for (std::size_t pos = 0; pos < listing.size(); pos += step) chunks.push_back(listing.substr(pos, step));
  auto chunkedParser = MakeParser();
  const std::vector<ListingEntry> chunked = ParseListing(*chunkedParser, chunks);

  if (!SameEntries(whole, chunked)) std::abort();
  for (const ListingEntry& entry : whole) {
    if (entry.name.empty() || entry.size < 0) std::abort();
  }
  return 0;
}
