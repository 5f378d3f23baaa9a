/*
 * Checks how files are created and replaced inside a folder when the name may already be taken by
 * a file, a link or something else. CreateFileInFolder returns an open descriptor that the caller
 * must close, or an error number. CAtomicFileWriter collects writes and puts them under the final
 * name only on Commit, and WriteFileAtomically does the same in one call. Links in the tests lead
 * to a second folder, where any write that followed them would show.
 */
#include "framework/text/SafeFile.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>

namespace {

class SafeFileTest : public testing::Test {
 protected:
  std::string Folder() const { return dir_.path().toStdString(); }
  std::string At(const char* name) const { return Folder() + "/" + name; }
  QTemporaryDir dir_;
  // Holds the link targets, apart from the folder that the code under test is given.
  QTemporaryDir outside_;
};

TEST_F(SafeFileTest, ModesCreateReplaceOrExtend) {
  struct Case {
    CreateMode mode;
    const char* before;  // nullptr: no file yet
    bool opens;
    const char* after;
  } cases[] = {
      {CreateMode::kNew, nullptr, true, "new"},
      {CreateMode::kNew, "old", false, "old"},
      {CreateMode::kReplace, "old", true, "new"},
      {CreateMode::kReplace, nullptr, true, "new"},
      {CreateMode::kAppend, "old", true, "oldnew"},
      {CreateMode::kAppend, nullptr, true, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << (c.before ? c.before : "-"));
    // The cases share one name, so what the last one left must go first. Otherwise a case that
    // expects no file would find one.
    unlink(At("f").c_str());
    if (c.before) WriteWhole(At("f"), c.before);
    const FileOpenResult file = CreateFileInFolder(Folder(), "f", c.mode);
    EXPECT_EQ(file.ok(), c.opens);
    if (file.ok()) {
      EXPECT_EQ(write(file.fd, "new", 3), 3);
      close(file.fd);
    } else {
      // The one case that may fail is kNew on an existing file, whose content must then be
      // unchanged.
      EXPECT_EQ(file.error, EEXIST);
    }
    EXPECT_EQ(ReadWhole(At("f")), c.after);
  }
}

// Each mode is tried on a link to a real file and on a link to nothing. All must refuse, including
// kReplace, and neither target may be changed or created.
TEST_F(SafeFileTest, ALinkAtTheNameIsNeverFollowed) {
  const std::string target = outside_.path().toStdString() + "/victim";
  WriteWhole(target, "precious");
  // A plain creating open through this link would make the file it points to, which the last check
  // would notice.
  const std::string dangling = outside_.path().toStdString() + "/not-yet";
  ASSERT_EQ(symlink(target.c_str(), At("to-file").c_str()), 0);
  ASSERT_EQ(symlink(dangling.c_str(), At("to-nothing").c_str()), 0);
  for (CreateMode mode : {CreateMode::kNew, CreateMode::kReplace, CreateMode::kAppend}) {
    for (const char* name : {"to-file", "to-nothing"}) {
      SCOPED_TRACE(name);
      const FileOpenResult file = CreateFileInFolder(Folder(), name, mode);
      EXPECT_FALSE(file.ok());
      if (file.ok()) close(file.fd);
    }
  }
  EXPECT_EQ(ReadWhole(target), "precious");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dangling)));
}

TEST_F(SafeFileTest, OnlyPlainFilesAndSingleNamesAreAccepted) {
  // Opening a pipe for writing normally waits for a reader, and there is none here. Code that did
  // not guard against this would hang the test and not just fail it.
  ASSERT_EQ(mkfifo(At("pipe").c_str(), 0600), 0);
  ASSERT_TRUE(QDir(dir_.path()).mkdir("sub"));
  for (const char* name : {"pipe", "sub", "", ".", "..", "a/b", "../escape"}) {
    SCOPED_TRACE(name);
    const FileOpenResult file = CreateFileInFolder(Folder(), name, CreateMode::kReplace);
    EXPECT_FALSE(file.ok());
    if (file.ok()) close(file.fd);
  }
  EXPECT_FALSE(QFile::exists(dir_.filePath("../escape")));
}

// Leaving the scope without Commit must keep the old content and drop the unfinished data. After
// Commit the separate writes appear joined, as "new contents".
TEST_F(SafeFileTest, AtomicWriterReplacesOnlyOnCommit) {
  WriteWhole(At("site.ftp"), "old");
  {
    CAtomicFileWriter writer(Folder(), "site.ftp");
    ASSERT_TRUE(writer.ok());
    EXPECT_TRUE(writer.Write("half"));
  }  // abandoned: no commit
  EXPECT_EQ(ReadWhole(At("site.ftp")), "old");
  // Hidden files are counted too, so a temporary file left behind under a dotted name would make
  // this more than one.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  CAtomicFileWriter writer(Folder(), "site.ftp");
  ASSERT_TRUE(writer.Write("new "));
  ASSERT_TRUE(writer.Write("contents"));
  EXPECT_TRUE(writer.Commit());
  EXPECT_EQ(ReadWhole(At("site.ftp")), "new contents");
  // The writer is still alive here, so Commit itself must have left no temporary file, not the
  // destructor.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SafeFileTest, AtomicWriteReplacesALinkInsteadOfItsTarget) {
  const std::string target = outside_.path().toStdString() + "/victim";
  WriteWhole(target, "precious");
  ASSERT_EQ(symlink(target.c_str(), At("settings").c_str()), 0);
  EXPECT_TRUE(WriteFileAtomically(At("settings"), "mine"));
  EXPECT_EQ(ReadWhole(target), "precious");
  EXPECT_EQ(ReadWhole(At("settings")), "mine");
  struct stat st {};
  // lstat looks at the name itself. With stat, a surviving link to a regular file would pass as
  // well.
  ASSERT_EQ(lstat(At("settings").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(SafeFileTest, AtomicWriteIntoAMissingFolderFailsCleanly) {
  int error = 0;
  EXPECT_FALSE(WriteFileAtomically(At("missing/file"), "x", &error));
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
