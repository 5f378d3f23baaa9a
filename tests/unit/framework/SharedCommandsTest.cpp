// Upgrade starts the upgrade program with an argument vector, and says why where there is none.

#include "framework/sharedcommands/SharedCommands.h"

#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Stands in for the real launcher: it notes the program and reports success, so no process is
// started. The arguments are not kept.
class RecordingLauncher : public platform::ProcessLauncher {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>&) override {
    started.push_back(program);
    return true;
  }
  std::vector<std::string> started;
};

TEST(SharedCommands, UpgradeStartsTheInstalledUpgradeProgramOnly) {
  QTemporaryDir bin;
  // Copied into a string because the pointer from getenv may no longer be valid after the setenv
  // below.
  const std::string oldPath = getenv("PATH");
  // PATH now holds one empty folder, so an upgrade program installed on the test machine cannot be
  // found.
  setenv("PATH", bin.path().toUtf8().constData(), 1);
  RecordingLauncher launcher;
  EXPECT_EQ(UpgradeProgram(), "");
  std::vector<std::string> told;
  const auto tell = [&told](const std::string& why) { told.push_back(why); };
  EXPECT_FALSE(StartUpgrade(launcher, tell));
  EXPECT_EQ(told, std::vector<std::string>{kNoUpgradeProgramText});
  EXPECT_TRUE(launcher.started.empty());

  const std::string program = bin.filePath("orbelift").toStdString();
  WriteWhole(program, "#!/bin/sh\n");
  // The file needs the execute permission to be found as a program. It is never run, since the
  // launcher only records.
  QFile::setPermissions(QString::fromStdString(program), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(UpgradeProgram(), program);
  EXPECT_TRUE(StartUpgrade(launcher, tell));
  EXPECT_EQ(launcher.started, std::vector<std::string>{program});
  // The one entry is the reason given by the failed attempt above.
  EXPECT_EQ(told.size(), 1u) << "nothing more to say once the program starts";
  setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
