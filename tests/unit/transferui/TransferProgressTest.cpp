// Units, percent and time remaining of a transfer's progress, over a clock the test moves.

#include "ftp/app/transferui/TransferProgress.h"

#include <gtest/gtest.h>

namespace {

class FakeClock : public CTransferClock {
 public:
  int64_t NowMs() const override { return now; }
  int64_t now = 1'000'000;
};

TEST(TransferProgress, ChoosesTheUnitAndNeverShowsMoreThanAllOfIt) {
  struct Case {
    int64_t expected, soFar;
    bool kilobytes;
    int64_t total, done;
    int percent;
  };
  const Case cases[] = {
      {99'999, 99'999, false, 99'999, 99'999, 100},
      {100'000, 100'000, true, 98, 98, 100},
      {100'000, 50'000, true, 98, 49, 50},
      {1'000, 1'500, false, 1'000, 1'500, 100},  // more arrived than announced
      {5'000'000'000'000, 2'500'000'000'000, true, 4'882'812'500, 2'441'406'250, 50},
  };
  FakeClock clock;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CTransferProgress progress(clock);
    progress.StartFile(c.expected);
    progress.Report(c.expected, c.soFar);
    EXPECT_EQ(progress.InKilobytes(), c.kilobytes);
    EXPECT_EQ(progress.Total(), c.total);
    EXPECT_EQ(progress.Done(), c.done);
    EXPECT_EQ(progress.Percent(), c.percent);
    EXPECT_TRUE(progress.BarVisible());
  }
}

TEST(TransferProgress, WithoutATotalShowsOnlyTheCount) {
  FakeClock clock;
  CTransferProgress progress(clock);
  progress.SetDone(1234);
  EXPECT_FALSE(progress.BarVisible());
  EXPECT_EQ(progress.Percent(), 0);
  EXPECT_NE(progress.DoneLine().find("bytes"), std::string::npos);
  EXPECT_EQ(progress.TimeRemainingLine(), "");
  EXPECT_EQ(progress.MinimisedTitle("a.zip"), "");
}

TEST(TransferProgress, TimeRemainingMovesInStepsOfFiveSecondsAndHidesTheLastFew) {
  // The estimate runs from the moment the first percent was reached.
  FakeClock clock;
  CTransferProgress progress(clock);
  progress.StartFile(100'000'000);
  const int64_t total = progress.Total();
  const int64_t start = clock.now;
  struct Step {
    int percent;
    int64_t atMs;
    const char* shown;
  };
  const Step steps[] = {
      {1, 0, ""},                                  // timing starts, nothing known yet
      {10, 9'000, "About 81 seconds remaining"},   // the first estimate
      {11, 10'000, "About 81 seconds remaining"},  // 80 s: less than 5 s away, unchanged
      {20, 19'000, "About 76 seconds remaining"},
      {90, 89'000, "About 9 seconds remaining"},
      {95, 94'000, ""},                            // 4 s is not worth a line
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.percent);
    clock.now = start + step.atMs;
    progress.SetDone(total * step.percent / 100 + 1);
    ASSERT_EQ(progress.Percent(), step.percent);
    EXPECT_EQ(progress.TimeRemainingLine(), step.shown);
  }
}

TEST(TransferProgress, LongTransfersCountInMinutesAndEachFileIsTimedAfresh) {
  FakeClock clock;
  CTransferProgress progress(clock);
  progress.StartFile(1'000'000'000);
  const int64_t total = progress.Total();
  progress.SetDone(total / 100 + 1);  // 1 %: timing starts
  clock.now += 60'000;                // a minute for the next percent
  progress.SetDone(total / 50 + 1);
  EXPECT_EQ(progress.TimeRemainingLine(), "About 49 minutes remaining");

  // The next file: a rate that gives 30 s must not be measured from the first file's start.
  progress.StartFile(1'000'000'000);
  progress.SetDone(total / 100 + 1);
  clock.now += 1'000;
  progress.SetDone(total / 50 + 1);
  EXPECT_EQ(progress.TimeRemainingLine(), "About 49 seconds remaining");
}

TEST(TransferProgress, ShowsTheFileNameAndTheLastFolderOfItsPath) {
  struct Case {
    const char* path;
    bool retrieve, quiet;
    const char* name;
    const char* line;
  };
  const Case cases[] = {
      {"/home/me/Downloads/Velmora/report.PDF", true, false, "report.PDF", "To: Velmora"},
      {"/srv/upload/a.txt", false, false, "a.txt", "From: upload"},
      {"/a.txt", true, false, "a.txt", "To: /"},
      {"bare.txt", true, false, "bare.txt", ""},
      {"/home/me/x.bin", true, true, "x.bin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const ShownPath shown = ShowPath(c.path, c.retrieve, c.quiet);
    EXPECT_EQ(shown.fileName, c.name);
    EXPECT_EQ(shown.fromToLine, c.line);
  }
}

}  // namespace
