// The report the program writes for tests, fed by a folder model as the window feeds it:
// a listing that arrives in many batches must not write its rows again at every batch.

#include "ftp/app/program/TestReport.h"
#include "tests/unit/model/ModelDoubles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace model_test;

namespace {

struct ReportingModel : CFolderModelListener {
  explicit ReportingModel(CFolderModel& model) : model_(model) {}
  void FileListChanged() override { report.FileListShown(model_); }

  CFolderModel& model_;
  CTestReport report;
};

std::string FileLine(int i) {
  return "-rw-r--r--   1 user     group          10 Jan 12 10:30 file" + std::to_string(i) + "\r\n";
}

}  // namespace

TEST(TestReport, AListingInManyBatchesIsWrittenOnceWhole) {
  QTemporaryDir folder;
  const std::string path = folder.filePath("report.txt").toStdString();
  ASSERT_EQ(::setenv("VELMORA_FTP_TEST_REPORT", path.c_str(), 1), 0);
  ModelRig rig;
  ReportingModel listener(rig.model);
  ::unsetenv("VELMORA_FTP_TEST_REPORT");
  rig.model.SetListener(&listener);
  rig.Connect();
  rig.timer.Fire();
  constexpr int kBatches = 50;
  for (int i = 0; i < kBatches; ++i) rig.model.ListingData(FileLine(i), i == 0 ? 3 : 2, nullptr);
  rig.model.ListingData({}, kListingLastBatch, nullptr);

  std::ifstream in(path);
  int names = 0;
  int ends = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("name\t", 0) == 0) ++names;
    if (line == "end") ++ends;
  }
  // Before, every batch wrote all rows so far again: 50 * 51 / 2 names.
  EXPECT_EQ(names, kBatches);
  EXPECT_LE(ends, 4);
}
