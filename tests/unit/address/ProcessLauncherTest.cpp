/*
 * Starts a real program through the detached launcher and judges it by the file that program
 * leaves behind, then tries program paths for which the launcher must return false.
 */
#include "platform/process/ProcessLauncher.h"
#include "tests/support/LoopHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DetachedProcessLauncher, PassesEachArgumentAsItIsWithoutAShell) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string name = dir.filePath("a b;$(echo c)").toStdString();
  platform::DetachedProcessLauncher launcher;
  ASSERT_TRUE(launcher.StartDetached("/usr/bin/touch", {"--", name}));
  // The child runs on its own after StartDetached returns, so its file may appear a little later.
  EXPECT_TRUE(testing_support::RunLoopUntil(
      [&] { return QFileInfo::exists(QString::fromStdString(name)); }));
  // A shell would have split the name at its blank and semicolon; a single entry shows that
  // nothing besides the full name was created.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(DetachedProcessLauncher, RefusesWhatIsNoAbsoluteProgramPath) {
  platform::DetachedProcessLauncher launcher;
  EXPECT_FALSE(launcher.StartDetached("touch", {"x"}));
  EXPECT_FALSE(launcher.StartDetached("", {}));
  EXPECT_FALSE(launcher.StartDetached("/nonexistent/velmora-program", {}));
}

}  // namespace
