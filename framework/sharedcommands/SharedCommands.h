#pragma once
// Commands both programs offer on their document: starting the suite's upgrade program and
// opening the download folder in the desktop's file manager.

#include "platform/process/ProcessLauncher.h"

#include <string>

// The upgrade program found on PATH ("orbelift"); empty when none is installed, in which
// case the Upgrade command is disabled and says why.
std::string UpgradeProgram();
inline constexpr const char* kNoUpgradeProgramText =
    "No upgrade program is installed: get new versions of the suite from your distribution.";
bool StartUpgrade(platform::ProcessLauncher& launcher);

// The download folder of the shared settings, made when missing and shown by the desktop's
// file manager; false when it cannot be made or shown.
bool OpenDownloadFolder();
