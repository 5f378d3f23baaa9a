// Opens a folder of 100,000 files from vsftpd on loopback in the explorer panes with a
// double click, and times it against curl's raw transfer and lftp's ls of the same
// listing, in the same run. While the folder is being listed and sorted, a 10 ms timer
// shows how long the window would have left input waiting; the process's resident memory
// is read once the list is shown. Then, with every row selected, the tool bar's update
// runs for a few seconds as the window runs it (every 200 ms, a snapshot per button), and
// the process's processor time over that idle spell is given as a share of one core.
//
//   build/bench/views/views_bench [FILES] [ROUNDS]
#include "ftp/app/commands/CommandEnabling.h"
#include "ftp/app/commands/MenuLayout.h"
#include "ftp/app/views/DLView.h"
#include "ftp/app/views/DList.h"
#include "ftp/app/views/FLView.h"
#include "ftp/app/views/FileRowModel.h"
#include "ftp/app/views/FolderViewsListener.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "framework/text/AsciiCase.h"
#include "tests/fixtures/ModelEngineLink.h"
#include "tests/fixtures/RealFtpServers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QProcess>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// VmRSS or VmHWM of this process in MiB.
double MemoryMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field) + 1) / 1024.0;
  }
  return 0;
}

bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(120)) {
  QDeadlineTimer deadline(limit);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

// Wall time of a peer client; -1 when it failed.
double TimePeer(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  const auto start = Clock::now();
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return -1;
  }
  return Ms(Clock::now() - start);
}

// Forwards the model's reports to the panes and notes when the big folder is on show,
// complete and sorted.
class CDoneWatch : public CFolderModelListener {
 public:
  CDoneWatch(CFolderViewsListener& views, test_doubles::CModelEngineLink& link, FLView& list)
      : views_(views), link_(link), list_(list) {}
  void TreeChanged() override { views_.TreeChanged(); }
  void ShownFolderChanged(NodeId folder) override { views_.ShownFolderChanged(folder); }
  void MessagePaneChanged() override { views_.MessagePaneChanged(); }
  void FileListChanged() override {
    views_.FileListChanged();
    if (!waitFor_ || done_ || link_.ListingsEnded() == endedBefore_) return;
    CFolderModel& model = link_.Model();
      if (model.ShownFolder() == *waitFor_ && list_.RowModel()->rowCount() == static_cast<int>(expectedRows_) && IsSortedByName(model.Files())) {
      // Shown means drawn: the visible rows are painted before the clock stops.
      list_.ListCtrl()->ActiveView()->viewport()->repaint();
      done_ = Clock::now();
    }
  }
  void Expect(NodeId folder, std::size_t rows) {
    endedBefore_ = link_.ListingsEnded();
    waitFor_ = folder;
    expectedRows_ = rows;
    done_.reset();
  }
  const std::optional<Clock::time_point>& Done() const { return done_; }

 private:
  // Rows in the order of a sort by name (folders first, names without regard to case);
  // checked once the listing has ended, so the order is the model's own.
  static bool IsSortedByName(const CFileList& files) {
    const std::vector<FileRow>& rows = files.Rows();
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const FileRow& a = rows[i - 1];
      const FileRow& b = rows[i];
      if (a.IsFolder() != b.IsFolder()) {
        if (!a.IsFolder()) return false;
        continue;
      }
      if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                       [](char x, char y) { return AsciiLower(x) < AsciiLower(y); })) {
        return false;
      }
    }
    return true;
  }

  CFolderViewsListener& views_;
  test_doubles::CModelEngineLink& link_;
  FLView& list_;
  std::optional<NodeId> waitFor_;
  std::size_t expectedRows_ = 0;
  int endedBefore_ = 0;
  std::optional<Clock::time_point> done_;
};

struct RoundResult {
  double openMs = -1;
  double longestTickGapMs = 0;
  // Back in /pub, the folder opened again is shown from memory without a listing.
  double reshowMs = -1;
  double reshowTickGapMs = 0;
  double rssMiB = 0;
  // Processor time while the window stands idle over the whole folder selected, in % of
  // one core.
  double idleCpuPercent = -1;
};

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The frame's update timer, as it runs: every 200 ms each tool bar button asks the command
// rule, over a snapshot of its own.
double IdleCpuPercent(FLView& list) {
  list.SelectAll();
  QCoreApplication::processEvents();
  QTimer update;
  update.setInterval(200);
  std::int64_t seen = 0;
  QObject::connect(&update, &QTimer::timeout, [&] {
    for (int id : ftpcmd::DefaultToolbarCommands()) {
      ftpcmd::FtpCommandState state;
      state.siteOpen = state.connected = state.ready = state.current = true;
      state.focus = ftpcmd::FocusPane::kList;
      state.selectedFiles = list.SelectedFileCount();
      state.selectedFolders = list.SelectedFolderCount();
      seen += state.selectedFiles;
      (void)ftpcmd::EnableCommand(id, state);
    }
  });
  const auto start = Clock::now();
  const double cpuBefore = ProcessCpuMs();
  update.start();
  // A real wait in the event loop, as the window's: RunUntil polls.
  QEventLoop idle;
  QTimer::singleShot(3000, &idle, &QEventLoop::quit);
  idle.exec();
  update.stop();
  const double cpu = ProcessCpuMs() - cpuBefore;
  if (seen == 0) return -1;  // nothing was selected: the figure would mean nothing
  return cpu * 100.0 / Ms(Clock::now() - start);
}

QPoint PointOn(FLView& list, const std::string& name) {
  const CFileList& files = list.RowModel()->Files();
  const auto row = files.IndexOf(name);
  if (!row) return {};
  const QRect rect = list.ListCtrl()->ActiveView()->visualRect(list.RowModel()->index(static_cast<int>(*row), 0));
  return {rect.left() + 8, rect.center().y()};
}

void DoubleClick(FLView& list, const std::string& name) {
  QWidget* viewport = list.ListCtrl()->ActiveView()->viewport();
  list.ListCtrl()->ActiveView()->scrollTo(
      list.RowModel()->index(static_cast<int>(*list.RowModel()->Files().IndexOf(name)), 0));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, PointOn(list, name));
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, PointOn(list, name));
}

bool IsShownAndListed(test_doubles::CModelEngineLink& link, const std::string& path) {
  CFolderModel& model = link.Model();
  const FolderNode* record = model.Tree().RecordIfAny(model.ShownFolder());
  return !link.Busy() && model.Tree().FullPath(model.ShownFolder(), 200) == path && record &&
         record->state == FolderState::Listed;
}

RoundResult OpenBigFolder(uint16_t port, std::size_t files) {
  RoundResult result;
  test_doubles::CModelEngineLink link;
  QSplitter window;
  auto* tree = new DLView(link.Model());
  auto* list = new FLView(link.Model());
  window.addWidget(tree);
  window.addWidget(list);
  window.resize(900, 600);
  CFolderViewsListener views(*tree, *list);
  CDoneWatch watch(views, link, *list);
  link.Model().SetListener(&watch);
  tree->SetFileListView(list);
  list->SetViewMode(ListViewMode::Details);
  window.show();

  link.Open(port);
  if (!RunUntil([&] { return IsShownAndListed(link, "/"); })) return result;
  DoubleClick(*list, "pub");
  if (!RunUntil([&] { return IsShownAndListed(link, "/pub"); })) return result;
  const NodeId big = link.Model().Files().Rows()[*link.Model().Files().IndexOf("big")].folder;
  watch.Expect(big, files);

  Clock::time_point lastTick = Clock::now();
  Clock::duration longest{};
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  ticks.setInterval(10);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const auto now = Clock::now();
    longest = std::max(longest, now - lastTick);
    lastTick = now;
  });
  const auto start = Clock::now();
  ticks.start();
  lastTick = Clock::now();
  DoubleClick(*list, "big");
  if (!RunUntil([&] { return watch.Done().has_value(); })) return result;
  ticks.stop();
  result.openMs = Ms(*watch.Done() - start);
  result.longestTickGapMs = Ms(longest);
  result.rssMiB = MemoryMiB("VmRSS:");
  result.idleCpuPercent = IdleCpuPercent(*list);

  tree->Tree()->setCurrentItem(tree->Tree()->ItemOf(big)->parent());
  if (!RunUntil([&] { return IsShownAndListed(link, "/pub"); })) return result;
  longest = {};
  const auto again = Clock::now();
  ticks.start();
  lastTick = Clock::now();
  DoubleClick(*list, "big");
  if (!RunUntil([&] {
        return link.Model().ShownFolder() == big && !link.Busy() &&
               list->RowModel()->rowCount() == static_cast<int>(files);
      })) {
    return result;
  }
  list->ListCtrl()->ActiveView()->viewport()->repaint();
  ticks.stop();
  result.reshowMs = Ms(Clock::now() - again);
  result.reshowTickGapMs = Ms(longest);
  link.Model().SetListener(nullptr);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const std::size_t files = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

  test_servers::VsftpdServer server;
  if (!server.Start()) {
    std::fprintf(stderr, "views_bench: %s\n", server.Error().c_str());
    return 1;
  }
  const fs::path folder = fs::path(server.WritableFolder()) / "big";
  fs::create_directories(folder);
  static const char* const kExtensions[] = {".txt", ".tar.gz", ".png", ".c", ".html", ".zip", ".iso", ""};
  for (std::size_t i = 0; i < files; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "file-%06zu%s", (i * 7919) % files, kExtensions[i % 8]);
    std::ofstream(folder / name);
  }
  std::printf("views_bench: %zu files in /pub/big on vsftpd at 127.0.0.1:%u, %d rounds\n", files, server.Port(),
              rounds);

  const QString port = QString::number(server.Port());
  std::vector<double> curl, lftp, ours, gaps, memory, reshow, reshowGaps, idle;
  for (int round = 0; round < rounds; ++round) {
    curl.push_back(TimePeer("curl", {"-s", "-o", "/dev/null", "ftp://127.0.0.1:" + port + "/pub/big/"}));
    lftp.push_back(TimePeer("lftp", {"-c", "open -p " + port + " 127.0.0.1; ls pub/big"}));
    const RoundResult result = OpenBigFolder(server.Port(), files);
    if (result.openMs < 0 || result.reshowMs < 0) {
      std::fprintf(stderr, "views_bench: the folder was not shown\n");
      return 1;
    }
    ours.push_back(result.openMs);
    gaps.push_back(result.longestTickGapMs);
    memory.push_back(result.rssMiB);
    reshow.push_back(result.reshowMs);
    reshowGaps.push_back(result.reshowTickGapMs);
    idle.push_back(result.idleCpuPercent);
    std::printf("round %d: curl %.0f ms, lftp ls %.0f ms, double click to sorted list %.0f ms, longest tick gap "
                "%.1f ms, resident %.1f MiB, idle with all selected %.1f %% CPU; shown again from memory %.0f ms, "
                "longest tick gap %.1f ms\n",
                round + 1, curl.back(), lftp.back(), ours.back(), gaps.back(), memory.back(), idle.back(),
                reshow.back(), reshowGaps.back());
  }
  const double curlMs = Median(curl);
  std::printf("median: curl %.0f ms, lftp ls %.0f ms, views %.0f ms (%.2fx curl); longest tick gap %.1f ms; "
              "resident %.1f MiB, peak %.1f MiB; idle %.1f %% CPU; from memory %.0f ms, longest tick gap %.1f ms\n",
              curlMs, Median(lftp), Median(ours), curlMs > 0 ? Median(ours) / curlMs : 0,
              *std::max_element(gaps.begin(), gaps.end()), *std::max_element(memory.begin(), memory.end()),
              MemoryMiB("VmHWM:"), Median(idle), Median(reshow),
              *std::max_element(reshowGaps.begin(), reshowGaps.end()));
  return 0;
}
