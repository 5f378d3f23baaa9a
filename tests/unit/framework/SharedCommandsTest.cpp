// Upgrade is there only with an upgrade program, which is started with an argument vector.

#include "framework/sharedcommands/SharedCommands.h"

#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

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
  const std::string oldPath = getenv("PATH");
  setenv("PATH", bin.path().toUtf8().constData(), 1);
  RecordingLauncher launcher;
  EXPECT_EQ(UpgradeProgram(), "");
  EXPECT_FALSE(StartUpgrade(launcher));

  const std::string program = bin.filePath("orbelift").toStdString();
  WriteWhole(program, "#!/bin/sh\n");
  QFile::setPermissions(QString::fromStdString(program), QFile::ReadOwner | QFile::ExeOwner);
  EXPECT_EQ(UpgradeProgram(), program);
  EXPECT_TRUE(StartUpgrade(launcher));
  EXPECT_EQ(launcher.started, std::vector<std::string>{program});
  setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
