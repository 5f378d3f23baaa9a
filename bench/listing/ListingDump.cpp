// listing-dump: parses a saved LIST answer the way the engine feeds it (64 KiB chunks) and
// prints one line per entry, or with --time the parse rate.
//
//   listing-dump --host-type unix|nt|detailed|vms [--time] FILE

#include "ftp/engine/listing/ListParserFactory.h"
#include "ftp/engine/listing/ListingCollector.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

int Usage() {
  std::cerr << "usage: listing-dump --host-type unix|nt|detailed|vms [--time] FILE\n";
  return 2;
}

// An unknown word leaves the type as it was, so callers must look at the result before using it.
bool HostTypeFromArgument(const std::string& text, HostType& type) {
  if (text == "unix") type = HostType::Unix;
  else if (text == "nt") type = HostType::WindowsNt;
  else if (text == "detailed") type = HostType::UnixDetailedList;
  else if (text == "vms") type = HostType::VmsMultiNet;
  else return false;
  return true;
}

// The chunks are views into the data, which must outlive them. Empty data gives no chunk, a case
// the caller has to handle.
std::vector<std::string_view> Chunks(const std::string& data) {
  std::vector<std::string_view> chunks;
  for (std::size_t pos = 0; pos < data.size(); pos += kChunkSize) {
    chunks.push_back(std::string_view(data).substr(pos, kChunkSize));
  }
  return chunks;
}

// For --time: counts entries instead of keeping them, so that the figure is the parser's.
class CCountingSink : public CListingSink {
 public:
  void AddEntry(ListingEntry) override { ++entries; }
  void ReviseNames(const ReparseLine&) override {}
  std::size_t entries = 0;
};

// The link target matters just for entries that are not files: a file is printed as "file" even if
// it has one.
const char* KindName(const ListingEntry& entry) {
  if (entry.kind == EntryKind::File) return "file";
  return entry.linkTarget ? "link" : "folder";
}

}  // namespace

int main(int argc, char** argv) {
  HostType type = HostType::Unix;
  bool haveType = false;
  bool timeIt = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // As the last argument, with no value after it, this option matches no branch below and ends
    // in the usage text.
    if (arg == "--host-type" && i + 1 < argc) {
      if (!HostTypeFromArgument(argv[++i], type)) return Usage();
      haveType = true;
    } else if (arg == "--time") {
      // "--" takes the next argument as the path even if it starts with a dash, as in "--
      // -saved.txt". A second path is refused, since the path is no longer empty.
      timeIt = true;
    } else if (arg == "--" && i + 1 < argc && path.empty()) {
      path = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
      path = arg;
    } else {
      return Usage();
    }
  }
  if (!haveType || path.empty()) return Usage();

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "listing-dump: cannot read " << path << "\n";
    return 1;
  }
  // The whole file is in memory before the clock starts, so disk time stays out of the figures.
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    std::cerr << "listing-dump: error reading " << path << "\n";
    return 1;
  }

  auto parser = MakeListParser(type);
  const std::vector<std::string_view> chunks = Chunks(data);
  if (timeIt) {
    CCountingSink sink;
    const auto started = std::chrono::steady_clock::now();
    parser->BeginListing(sink);
    for (std::size_t i = 0; i < chunks.size(); ++i) parser->Feed(chunks[i], i + 1 == chunks.size());
    // An empty file has no chunk to carry the final flag, so one empty piece delivers it.
    if (chunks.empty()) parser->Feed({}, true);
    parser->EndListing();
    // The clock stops before the lines are counted below, which would otherwise add to the
    // parser's time.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::size_t lines = 0;
    for (char c : data) lines += c == '\n';
    // A span too short for the clock would divide by zero; a nanosecond stands in for it.
    const double seconds = took.count() > 0 ? took.count() : 1e-9;
    std::printf("%zu lines, %zu entries, %.3f s, %.0f lines/s, %.1f MiB/s\n", lines, sink.entries, took.count(),
                lines / seconds, data.size() / seconds / (1024.0 * 1024.0));
    return 0;
  }
  const std::vector<ListingEntry> entries = ParseListing(*parser, chunks);
  std::string out;
  for (const ListingEntry& entry : entries) {
    out += entry.name;
    out += '\t';
    // An entry without size text gets an empty column, not 0, so an unknown size differs from an
    // empty file. Both tabs are written regardless, which keeps three columns.
    if (!entry.sizeText.empty()) out += std::to_string(entry.size);
    out += '\t';
    out += KindName(entry);
    out += '\n';
  }
  // Written by length, so a NUL byte in a name does not cut the output short.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::ferror(stdout) ? 1 : 0;
}
