#pragma once
// What a transfer's progress dialog shows, worked out without widgets: the unit, the done
// line, the percent, the time remaining and the minimised title.

#include <cstdint>
#include <string>

class CTransferClock {
 public:
  virtual ~CTransferClock() = default;
  virtual int64_t NowMs() const = 0;
};

// The monotonic clock of the machine.
class CSteadyTransferClock final : public CTransferClock {
 public:
  int64_t NowMs() const override;
};

class CTransferProgress {
 public:
  explicit CTransferProgress(const CTransferClock& clock) : clock_(clock) {}

  // Back to no total and nothing done, with the timing of the next file started afresh.
  void Reset();
  // A file starts: below 100,000 bytes it is counted in bytes, else in KB.
  void StartFile(int64_t expectedBytes);
  // The engine's report: both numbers in bytes.
  void Report(int64_t expectedBytes, int64_t bytesSoFar);
  // Done and total in the current unit.
  void SetTotal(int64_t total) { total_ = total; }
  void SetDone(int64_t done);

  bool InKilobytes() const { return kilobytes_; }
  int64_t Total() const { return total_; }
  int64_t Done() const { return done_; }
  // 0 to 100; 0 without a total.
  int Percent() const { return percent_; }
  bool BarVisible() const { return total_ > 0; }
  // True from the first byte on: the animation runs from then.
  bool Moving() const { return moving_; }
  std::string DoneLine() const;
  std::string TimeRemainingLine() const { return remainingLine_; }
  // The title of a minimised dialog, or empty when it keeps its normal title.
  std::string MinimisedTitle(const std::string& fileName) const;

 private:
  void UpdateTimeRemaining();

  const CTransferClock& clock_;
  bool kilobytes_ = false;
  int64_t total_ = 0;
  int64_t done_ = 0;
  int percent_ = 0;
  bool moving_ = false;
  int64_t startMs_ = -1;  // -1: timing not started for this file
  int64_t lastShownSeconds_ = 0;
  std::string remainingLine_;
};

// The file name and the "To:"/"From:" line of a file's path: the name after the last
// `/`, the folder shown by its last part. `quiet` shows the name alone.
struct ShownPath {
  std::string fileName;
  std::string fromToLine;
};
ShownPath ShowPath(const std::string& path, bool retrieve, bool quiet);

// Bytes to whole kilobytes, any started kilobyte counted.
inline int64_t ToKilobytes(int64_t bytes) { return (bytes + 1023) / 1024; }
