/*
 * Checks the helpers that take paths apart, join them, create and empty folders, and provide
 * temporary folders. Splitting and joining are tested on text alone, the rest on real folders
 * below a QTemporaryDir. The temporary folder goes below XDG_RUNTIME_DIR if that can be written,
 * otherwise below the cache folder.
 */
#include "framework/text/PathHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

TEST(PathHelpers, SplitPathCases) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"/home/u/site.ftp", "/home/u", "site", "ftp"},
      {"/x.ftp", "/", "x", "ftp"},              // a file in the root keeps the slash
      {"/a.b/c", "/a.b", "c", ""},              // a dot in the folder is no extension
      {"c:file.txt", "", "c:file", "txt"},      // a colon is part of the name
      {"archive.tar.gz", "", "archive.tar", "gz"},
      {"folder/", "folder", "", ""},
      {".profile", "", "", "profile"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The folder ends at the last slash and the extension starts at the last dot after it. A
    // leading dot counts as well, so ".profile" has an empty name and the extension "profile".
    const SplitPathResult split = SplitPath(c.path);
    EXPECT_EQ(split.folder, c.folder);
    EXPECT_EQ(split.name, c.name);
    EXPECT_EQ(split.extension, c.extension);
  }
}

TEST(PathHelpers, SplitFolderAndNameCases) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"/home/u/site.ftp", "/home/u", "site.ftp"},
      {"/x.ftp", "/", "x.ftp"},   // a file in the root keeps the slash
      {"site.ftp", ".", "site.ftp"},  // a bare name lives in the working folder
      {"a/b/", "a/b", ""},
      {"", ".", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Unlike SplitPath, a path without a slash gives "." as its folder, and the extension stays
    // with the name.
    const FolderAndName split = SplitFolderAndName(c.path);
    EXPECT_EQ(split.folder, c.folder);
    EXPECT_EQ(split.name, c.name);
  }
}

TEST(PathHelpers, JoinPathCases) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  } cases[] = {
      {"/home/u", "x", "/home/u/x"},
      {"/home/u/", "x", "/home/u/x"},
      {"", "x", "/x"},
      {"/", "x", "/x"},
      {"a", "", "a/"},
  };
  // A slash is added only where the folder does not already end in one. An empty folder therefore
  // gives "/x", a path in the root, and an empty name leaves "a/".
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.path) << c.folder;
}

TEST(PathHelpers, CreatePathMakesEveryFolderAlongThePath) {
  QTemporaryDir dir;
  // The doubled slash must not count as a folder of its own, and the colon is an ordinary
  // character in a name.
  const std::string deep = dir.path().toStdString() + "//a/b:c/d";
  EXPECT_TRUE(CreatePath(deep));
  EXPECT_TRUE(QDir(QString::fromStdString(deep)).exists());
  EXPECT_TRUE(CreatePath(deep));  // already there is fine

  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A plain file stands where a folder is needed, so the path cannot be made.
  EXPECT_FALSE(CreatePath(dir.filePath("file/below").toStdString()));
}

TEST(PathHelpers, EmptyFolderDeletesMatchingFilesOnly) {
  QTemporaryDir dir;
  QDir d(dir.path());
  for (const char* name : {"a.txt", "b.txt", "c.bin"}) {
    QFile f(d.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // This folder matches the pattern on purpose: only files may be deleted, whatever a folder is
  // called.
  ASSERT_TRUE(d.mkdir("sub.txt"));
  EmptyFolder(dir.path().toStdString(), false, "*.txt");
  EXPECT_FALSE(d.exists("a.txt"));
  EXPECT_FALSE(d.exists("b.txt"));
  EXPECT_TRUE(d.exists("c.bin"));
  EXPECT_TRUE(d.exists("sub.txt"));
}

TEST(PathHelpers, TempFoldersArePrivateAndGoAwayWithTheirOwner) {
  QTemporaryDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().toUtf8().constData(), 1);
  std::string path;
  {
    CTempFolder temp;
    path = temp.Path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.rfind(runtime.path().toStdString(), 0), 0u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Leaves a file inside, so removing the folder has to remove its contents too. The file object
    // is destroyed before temp and is closed by then.
    QFile f(QString::fromStdString(path + "/drag.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Made while the first folder still exists, so the two must get different names.
    CTempFolder second;
    EXPECT_NE(second.Path(), path);
  }
  EXPECT_FALSE(QDir(QString::fromStdString(path)).exists());
  unsetenv("XDG_RUNTIME_DIR");
}

// After a switch of user the runtime folder may still be the other user's.
TEST(PathHelpers, ARuntimeFolderThatCannotBeWrittenLeavesTheCacheFolder) {
  QTemporaryDir runtime, cache;
  ASSERT_EQ(chmod(runtime.path().toUtf8().constData(), 0555), 0);
  // QTemporaryDir makes its folder for the owner only; the child may run as another user and must
  // be able to write here.
  ASSERT_EQ(chmod(cache.path().toUtf8().constData(), 0777), 0);
  // The change of user cannot be undone and the environment is shared by the whole process, so
  // both happen in a child that ends with the check.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The group is changed first, because a process that has given up root may no longer change it.
  // Exit code 2 reports that the switch failed.
  if (pid == 0) {
    // Root writes wherever it likes, so the folder is made as an ordinary user.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    setenv("XDG_RUNTIME_DIR", runtime.path().toUtf8().constData(), 1);
    setenv("XDG_CACHE_HOME", cache.path().toUtf8().constData(), 1);
    const std::string path = MakeTempFolder();
    // Leaves without running destructors, so the child's copies of the two QTemporaryDir objects
    // do not delete folders the parent still uses. Code 0 means the path lies below the cache
    // folder, 1 that it does not.
    _exit(path.rfind(cache.path().toStdString() + "/", 0) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become another user";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
