#pragma once
// Commands both programs offer on their document: starting the suite's upgrade program and
// opening the download folder in the desktop's file manager.

#include "platform/process/ProcessLauncher.h"

#include <functional>
#include <string>

// The upgrade program found on PATH ("orbelift"); empty when none is installed.
std::string UpgradeProgram();
inline constexpr const char* kNoUpgradeProgramText =
    "No upgrade program is installed: get new versions of the suite from your distribution.";
// Starts the upgrade program. Where none is installed the command stays available and
// `tell` is given kNoUpgradeProgramText, so that the user learns why nothing starts; a
// program that fails to start is not reported.
bool StartUpgrade(platform::ProcessLauncher& launcher,
                  const std::function<void(const std::string&)>& tell = {});

// The download folder of the shared settings, made when missing and shown by the desktop's
// file manager; false when it cannot be made or shown.
bool OpenDownloadFolder();
