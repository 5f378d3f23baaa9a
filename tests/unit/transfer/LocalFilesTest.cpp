/*
 * Exercises writing and reading local files for a transfer. The sink writes to a temporary file
 * beside the target, and only Commit puts it in the target's place; Discard, destruction or a
 * failed Commit removes it. Tests therefore check both the target's content and the number of
 * entries in the folder. The source opens regular files only and reports their size.
 */
#include "ftp/engine/transfer/LocalFiles.h"

#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace transfer {
namespace {

namespace fs = std::filesystem;

class LocalFileSinkTest : public ::testing::Test {
 protected:
  fs::path Folder() const { return fs::path(folder_.path().toStdString()); }
  // The iterator leaves out "." and ".." but counts hidden files, so a leftover temporary file
  // shows up whatever its name.
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(Folder()), {}));
  }
  QTemporaryDir folder_;
};

TEST_F(LocalFileSinkTest, CommitReplacesTheTargetOnlyAtTheEnd) {
  const fs::path target = Folder() / "file.bin";
  WriteWhole(target, "old content");
  CLocalFileSink sink;
  ASSERT_TRUE(sink.Open(target.string())) << sink.ErrorText();
  ASSERT_TRUE(sink.Write("new ", 4));
  ASSERT_TRUE(sink.Write("content", 7));
  // Bytes already written must not be visible under the target's name before Commit.
  EXPECT_EQ(ReadWhole(target), "old content");
  EXPECT_EQ(EntryCount(), 2u);  // the target and the temporary file beside it
  ASSERT_TRUE(sink.Commit()) << sink.ErrorText();
  EXPECT_EQ(ReadWhole(target), "new content");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(LocalFileSinkTest, DiscardOrDestructionLeavesTheTargetUntouched) {
  const fs::path target = Folder() / "keep.txt";
  WriteWhole(target, "precious");
  {
    CLocalFileSink sink;
    ASSERT_TRUE(sink.Open(target.string()));
    ASSERT_TRUE(sink.Write("partial", 7));
    sink.Discard();
  }
  {
    CLocalFileSink sink;
    ASSERT_TRUE(sink.Open(target.string()));
    // Neither Commit nor Discard is called: leaving the scope has to clean up by itself.
    ASSERT_TRUE(sink.Write("partial", 7));
  }
  EXPECT_EQ(ReadWhole(target), "precious");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(LocalFileSinkTest, ZeroLengthFileIsCreated) {
  const fs::path target = Folder() / "empty";
  CLocalFileSink sink;
  ASSERT_TRUE(sink.Open(target.string()));
  // Commit without a single Write still has to produce the file.
  ASSERT_TRUE(sink.Commit());
  ASSERT_TRUE(fs::exists(target));
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(LocalFileSinkTest, SymlinkAtTheTargetIsReplacedNotFollowed) {
  const fs::path outside = Folder() / "outside.txt";
  WriteWhole(outside, "not yours");
  const fs::path target = Folder() / "link";
  fs::create_symlink(outside, target);
  CLocalFileSink sink;
  ASSERT_TRUE(sink.Open(target.string()));
  ASSERT_TRUE(sink.Write("data", 4));
  // The new file takes the place of the link itself, so the file it pointed to keeps its content.
  ASSERT_TRUE(sink.Commit());
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(ReadWhole(target), "data");
  EXPECT_EQ(ReadWhole(outside), "not yours");
}

TEST_F(LocalFileSinkTest, RefusesNamesThatAreNoFileAndMissingFolders) {
  CLocalFileSink sink;
  // Two names that mean folders, a path without a file name and a path through a missing folder.
  // Open itself must refuse each, with an error text and nothing left on disk.
  for (const std::string& bad : {(Folder() / "..").string(), (Folder() / ".").string(),
                                 Folder().string() + "/", (Folder() / "no/such/x").string()}) {
    EXPECT_FALSE(sink.Open(bad)) << bad;
    EXPECT_FALSE(sink.ErrorText().empty()) << bad;
  }
  EXPECT_EQ(EntryCount(), 0u);
}

TEST_F(LocalFileSinkTest, CommitOntoAFolderFailsAndCleansUp) {
  const fs::path target = Folder() / "sub";
  fs::create_directory(target);
  WriteWhole(target / "inner", "x");
  CLocalFileSink sink;
  // Open succeeds although the target is a folder; the conflict comes out at Commit.
  ASSERT_TRUE(sink.Open(target.string()));
  ASSERT_TRUE(sink.Write("data", 4));
  EXPECT_FALSE(sink.Commit());
  EXPECT_TRUE(fs::is_directory(target));
  // Only "sub" is counted, since "inner" lies one level down. A second entry would be the
  // temporary file.
  EXPECT_EQ(EntryCount(), 1u);
}

TEST(LocalFileSourceTest, ReadsRegularFilesOnly) {
  QTemporaryDir folder;
  const fs::path file = fs::path(folder.path().toStdString()) / "src";
  WriteWhole(file, "hello");
  CLocalFileSource source;
  ASSERT_TRUE(source.Open(file.string()));
  EXPECT_EQ(source.Size(), 5);
  char buffer[16];
  EXPECT_EQ(source.Read(buffer, sizeof buffer), 5);
  // Zero marks the end of the file.
  EXPECT_EQ(source.Read(buffer, sizeof buffer), 0);

  EXPECT_FALSE(source.Open(folder.path().toStdString()));
  EXPECT_FALSE(source.Open((fs::path(folder.path().toStdString()) / "missing").string()));
  EXPECT_FALSE(source.ErrorText().empty());
}

TEST(LocalFileSourceTest, ReportsSizesBeyondFourGibibytes) {
  QTemporaryDir folder;
  const fs::path file = fs::path(folder.path().toStdString()) / "sparse";
  { std::ofstream touch(file); }
  // 5 * 2^30 + 7 = 5368709127. Cut to 32 bits it would read 1073741831, so a narrow type anywhere
  // on the way shows up. Truncating upwards sets the length without writing the data.
  const int64_t size = (int64_t{5} << 30) + 7;
  ASSERT_EQ(::truncate(file.c_str(), size), 0);
  CLocalFileSource source;
  ASSERT_TRUE(source.Open(file.string()));
  EXPECT_EQ(source.Size(), size);
}

}  // namespace
}  // namespace transfer
