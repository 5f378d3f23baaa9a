// The ClamAV scanner against the tests' own signature database.

#include "platform/virusscan/VirusScanner.h"

#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/TestVirusDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>

namespace {

using platform::ScanResult;
using platform::ScanVerdict;

using testing_support::EicarTestString;

class VirusScannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(work_.isValid());
    database_ = work_.filePath("db").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(database_)));
    testing_support::WriteTestVirusDatabase(database_);
  }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = work_.filePath(QString::fromStdString(name)).toStdString();
    WriteWhole(path, bytes);
    return path;
  }

  static ScanResult ScanAndWait(platform::VirusScanner& scanner, const std::string& path) {
    std::optional<ScanResult> result;
    auto ticket = scanner.Scan(path, [&](const ScanResult& r) { result = r; });
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return result.has_value(); }));
    return result.value_or(ScanResult{});
  }

  QTemporaryDir work_;
  std::string database_;
};

TEST_F(VirusScannerTest, ATestVirusIsFoundAndAPlainFileIsClean) {
  auto scanner = platform::MakeClamAvScanner(database_);
  const ScanResult flagged =
      ScanAndWait(*scanner, File("flagged.com", "prefix " + EicarTestString() + " suffix"));
  EXPECT_EQ(flagged.verdict, ScanVerdict::Found);
  EXPECT_NE(flagged.virusName.find(testing_support::kTestVirusName), std::string::npos) << flagged.virusName;

  EXPECT_EQ(ScanAndWait(*scanner, File("plain.txt", "nothing to see here\n")).verdict,
            ScanVerdict::Clean);
}

TEST_F(VirusScannerTest, WhatCannotBeExaminedIsNeverClean) {
  struct Case {
    const char* what;
    bool emptyDatabase;
    bool missingFile;
  };
  for (const Case& c : {Case{"a database folder without signatures", true, false},
                        Case{"a file that is not there", false, true}}) {
    SCOPED_TRACE(c.what);
    const std::string folder = c.emptyDatabase ? work_.filePath("empty").toStdString() : database_;
    QDir().mkpath(QString::fromStdString(folder));
    auto scanner = platform::MakeClamAvScanner(folder);
    const std::string path =
        c.missingFile ? work_.filePath("gone.bin").toStdString() : File("plain.bin", "bytes");
    const ScanResult result = ScanAndWait(*scanner, path);
    EXPECT_EQ(result.verdict, ScanVerdict::NotExamined);
    EXPECT_FALSE(result.reason.empty());
  }
}

TEST_F(VirusScannerTest, AnOwnerThatDroppedItsTicketIsNotCalledBack) {
  auto scanner = platform::MakeClamAvScanner(database_);
  bool dropped = false;
  scanner->Scan(File("a.txt", "a"), [&](const ScanResult&) { dropped = true; }).reset();
  // A later scan on the same worker finishing proves the dropped one had its turn.
  ScanAndWait(*scanner, File("b.txt", "b"));
  EXPECT_FALSE(dropped);
}

}  // namespace
