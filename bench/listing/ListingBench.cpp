// Listing and folder-model benchmarks: parse rate of a large UNIX listing, and the time to
// merge a 100,000-entry folder into the model and to sort it by each column. Prints the
// process's peak memory at the end.

#include "ftp/app/model/FolderModel.h"
#include "ftp/engine/listing/ListParserFactory.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

namespace {

// Pieces are cut by size, not at line ends, so a listing line can arrive split over two calls and
// the consumer has to join it.
constexpr std::size_t kChunkSize = 64 * 1024;

// Every tenth entry a folder, every hundredth a link; names of varying case and length.
std::string GenerateUnixListing(std::size_t lines) {
  std::string out;
  out.reserve(lines * 72);
  out += "total 123456\r\n";
  char line[160];
  for (std::size_t i = 0; i < lines; ++i) {
    // The test for 100 comes first because its multiples are multiples of 10 too: 200 is a link,
    // 210 a folder, 211 a file.
    const char* perms = i % 100 == 0 ? "lrwxrwxrwx" : i % 10 == 0 ? "drwxr-xr-x" : "-rw-r--r--";
    const unsigned long long size = (i * 7919ULL) % 5000000000ULL;
    int n;
    if (i % 100 == 0) {
      n = std::snprintf(line, sizeof line, "%s   1 user     group    %10llu Jan %2zu 10:30 Link%07zu -> target/%zu\r\n",
                        perms, size, i % 28 + 1, i, i);
    } else {
      n = std::snprintf(line, sizeof line, "%s   1 user     group    %10llu %s %2zu  2019 %s%07zu.dat\r\n", perms, size,
                        i % 2 ? "Mar" : "Dec", i % 28 + 1, i % 3 ? "file" : "File name ", (i * 104729) % 10000000);
    }
    // n leaves out the closing NUL. The lines stay far below the 160 bytes of the buffer, so
    // nothing is cut and n is the true length.
    out.append(line, static_cast<std::size_t>(n));
  }
  return out;
}

class CCountingSink : public CListingSink {
 public:
  void AddEntry(ListingEntry entry) override {
    ++entries;
    // The sum depends on each parsed name; the benchmark hands it to DoNotOptimize so that the
    // work counts as used.
    bytes += entry.name.size();
  }
  void ReviseNames(const ReparseLine&) override {}
  std::size_t entries = 0;
  std::size_t bytes = 0;
};

void FeedInChunks(CListParser& parser, const std::string& listing) {
  for (std::size_t pos = 0; pos < listing.size(); pos += kChunkSize) {
    // The flag is true just for the piece that reaches the end. With 150,000 bytes the pieces
    // start at 0, 65536 and 131072, and the third, 18,928 bytes long, carries it. An empty listing
    // is not fed at all.
    parser.Feed(std::string_view(listing).substr(pos, kChunkSize), pos + kChunkSize >= listing.size());
  }
}

void BM_ParseUnixListing(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  const std::string listing = GenerateUnixListing(lines);
  // One parser serves all rounds, so its construction is not timed; BeginListing and EndListing
  // bracket each round, and the sink has to live until EndListing.
  auto parser = MakeListParser(HostType::Unix);
  for (auto _ : state) {
    CCountingSink sink;
    parser->BeginListing(sink);
    FeedInChunks(*parser, listing);
    parser->EndListing();
    benchmark::DoNotOptimize(sink.bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * listing.size()));
}
BENCHMARK(BM_ParseUnixListing)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reports a login and a fixed folder and ignores requests, so the model gets listing data only
// from Merge.
struct BenchEngine : CFolderEnginePort {
  bool IsLoggedIn() const override { return true; }
  std::optional<std::string> CurrentFolder() const override { return current; }
  void ListFolder(const std::optional<std::string>&, RequestContext*) override {}
  void ChangeFolder(const std::string&) override {}
  std::string current = "/big";
};
// Drops the callback, so work that the model puts off to this timer does not run during a
// measurement.
struct BenchTimer : COneShotTimer {
  void Start(std::chrono::milliseconds, std::function<void()>) override {}
  void Cancel() override {}
};
struct BenchPrompter : CFolderPrompter {
  bool AskYesNo(const std::string&) override { return false; }
};

// The three stubs are declared before the model because members are built in that order and
// destroyed in reverse: they exist before its constructor receives them and outlast it.
struct ModelBench {
  ModelBench() : model(engine, timer, prompter, MakeListParser(HostType::Unix)) {
    model.ConnectionChanged(true, "bench");
    model.FolderChanged("/big", true);
  }
  // The folder's whole listing as the engine delivers it, the shown folder's rows included.
  void Merge(const std::string& listing) {
    for (std::size_t pos = 0; pos < listing.size(); pos += kChunkSize) {
      // The first piece goes with 3 and later ones with 2; the call after the loop sends no data
      // and 4. An empty listing would produce that last call alone.
      model.ListingData(std::string_view(listing).substr(pos, kChunkSize), pos == 0 ? 3 : 2, nullptr);
    }
    model.ListingData({}, 4, nullptr);
  }
  BenchEngine engine;
  BenchTimer timer;
  BenchPrompter prompter;
  CFolderModel model;
};

constexpr std::size_t kFolderEntries = 100000;

void BM_MergeFolder(benchmark::State& state) {
  const std::string listing = GenerateUnixListing(kFolderEntries);
  for (auto _ : state) {
    state.PauseTiming();
    // A new model for each round, built off the clock, so that every merge starts from an empty
    // folder.
    auto bench = std::make_unique<ModelBench>();
    state.ResumeTiming();
    bench->Merge(listing);
    benchmark::DoNotOptimize(bench->model.Files().Rows().size());
    state.PauseTiming();
    // Destroyed by hand while the clock stands; left to the end of the scope, freeing the model
    // would be timed.
    bench.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFolderEntries));
}
BENCHMARK(BM_MergeFolder)->Unit(benchmark::kMillisecond);

// Merging the same folder again: folders merge into existing items, files are replaced.
void BM_MergeFolderAgain(benchmark::State& state) {
  const std::string listing = GenerateUnixListing(kFolderEntries);
  ModelBench bench;
  // Fills the model before timing starts; otherwise the first round would measure a first merge.
  bench.Merge(listing);
  for (auto _ : state) bench.Merge(listing);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFolderEntries));
}
BENCHMARK(BM_MergeFolderAgain)->Unit(benchmark::kMillisecond);

void BM_SortFolder(benchmark::State& state) {
  const auto column = static_cast<ListColumn>(state.range(0));
  ModelBench bench;
  bench.Merge(GenerateUnixListing(kFolderEntries));
  for (auto _ : state) {
    // Alternate with another column so that every round sorts rows that are out of order.
    state.PauseTiming();
    // The column in between is never the measured one: Size goes by way of Name, the others by way
    // of Size.
    bench.model.SortList(column == ListColumn::Size ? ListColumn::Name : ListColumn::Size);
    state.ResumeTiming();
    bench.model.SortList(column);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * bench.model.Files().Rows().size()));
}
BENCHMARK(BM_SortFolder)->DenseRange(0, 3)->ArgNames({"column"})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, hence one division for MiB. It is the peak of the whole process,
  // so it belongs to the hungriest benchmark that ran, not to the last.
  std::printf("peak memory (max RSS): %.1f MiB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
