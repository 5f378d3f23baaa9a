/*
 * Turns byte counts into the percent, unit and text lines of a progress display. StartFile clears
 * the old state and picks the unit; Report converts both numbers and stores the total before the
 * done count, because SetDone divides by it. The time estimate is updated from SetDone and kept as
 * a finished line until it changes enough.
 */
#include "ftp/app/transferui/TransferProgress.h"

#include "framework/text/LocaleFormat.h"
#include "framework/text/ResText.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

constexpr int64_t kKilobyteThreshold = 100000;
constexpr int64_t kMinimumChangeSeconds = 5;
constexpr int64_t kShortestShownSeconds = 6;
constexpr int64_t kLongestSecondsShown = 120;

const CLocaleFormat& Format() {
  static const CLocaleFormat format;
  return format;
}

std::string Number(int64_t value) {
  // A negative value is shown as 0; cast to unsigned it would become a huge number.
  return Format().Integer(static_cast<uint64_t>(std::max<int64_t>(value, 0)));
}

}  // namespace

int64_t CSteadyTransferClock::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void CTransferProgress::Reset() {
  kilobytes_ = false;
  total_ = 0;
  done_ = 0;
  percent_ = 0;
  moving_ = false;
  startMs_ = -1;
  lastShownSeconds_ = 0;
  remainingLine_.clear();
}

void CTransferProgress::StartFile(int64_t expectedBytes) {
  Reset();
  kilobytes_ = expectedBytes >= kKilobyteThreshold;
  // 100000 bytes becomes 98 KB, while 99999 stays in bytes.
  total_ = kilobytes_ ? ToKilobytes(expectedBytes) : expectedBytes;
}

void CTransferProgress::Report(int64_t expectedBytes, int64_t bytesSoFar) {
  if (expectedBytes >= kKilobyteThreshold) {
    kilobytes_ = true;
    expectedBytes = ToKilobytes(expectedBytes);
    bytesSoFar = ToKilobytes(bytesSoFar);
  }
  SetTotal(expectedBytes);
  SetDone(bytesSoFar);
}

void CTransferProgress::SetDone(int64_t done) {
  done_ = done;
  if (done != 0) moving_ = true;
  if (total_ <= 0) {
    percent_ = 0;
    return;
  }
  // More bytes than expected still give 100: 250 of 200 would be 125.
  percent_ = static_cast<int>(std::min<int64_t>(done_ * 100 / total_, 100));
  UpdateTimeRemaining();
}

void CTransferProgress::UpdateTimeRemaining() {
  // Guards the division below; timing starts with the first report that reaches 1%.
  if (percent_ == 0) return;
  const int64_t now = clock_.NowMs();
  if (startMs_ < 0) {
    startMs_ = now;
    lastShownSeconds_ = 0;
    return;
  }
  const int64_t elapsed = now - startMs_;
  // Assumes the average speed so far holds: 10 seconds at 25% gives 40 in all, so 30 remain.
  const int64_t remaining = elapsed * 100 / percent_ - elapsed;
  const int64_t seconds = remaining / 1000;
  // Keeps the line from flickering: with 30 shown, an estimate of 27 changes nothing and 25
  // replaces it.
  if (std::llabs(seconds - lastShownSeconds_) < kMinimumChangeSeconds) return;
  lastShownSeconds_ = seconds;
  if (seconds < kShortestShownSeconds) {
    remainingLine_.clear();
  } else if (seconds <= kLongestSecondsShown) {
    remainingLine_ = FormatResText(79, {std::to_string(seconds)});
  } else {
    // Whole minutes, rounded down: 150 seconds shows as 2.
    remainingLine_ = FormatResText(78, {Number(remaining / 60000)});
  }
}

std::string CTransferProgress::DoneLine() const {
  const std::string unit = kilobytes_ ? "KB" : "bytes";
  if (total_ > 0) return FormatResText(76, {Number(done_), Number(total_), unit});
  return FormatResText(77, {Number(done_), unit});
}

std::string CTransferProgress::MinimisedTitle(const std::string& fileName) const {
  if (total_ <= 0) return {};
  return FormatResText(80, {std::to_string(percent_), fileName});
}

ShownPath ShowPath(const std::string& path, bool retrieve, bool quiet) {
  ShownPath shown;
  const size_t slash = path.rfind('/');
  shown.fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (quiet || slash == std::string::npos) return shown;
  const std::string_view folderPath = std::string_view(path).substr(0, slash);
  const size_t parent = folderPath.rfind('/');
  std::string_view folder =
      parent == std::string_view::npos ? folderPath : folderPath.substr(parent + 1);
  // A file directly under the root, such as "/a.txt", leaves an empty folder part; "/docs/a.txt"
  // gives "docs".
  if (folder.empty()) folder = "/";
  shown.fromToLine = FormatResText(retrieve ? 73 : 74, {folder});
  return shown;
}
