#pragma once
// Whether a downloaded file may be opened with its associated program without the user
// asking for it: only a clean document or image, never anything that can run.

#include "framework/history/TransferNotice.h"

#include <string>

// The name ends in one of the program extensions (com, exe, dll, ovl, dat, in any case):
// the files the virus check examines and that are never opened for the user.
bool HasProgramExtension(const std::string& path);

// The file's type by name and content is a document, image, sound or video type, its name
// has none of the program extensions, and it is not marked executable.
bool IsSafeToOpenAutomatically(const std::string& path);

// The whole rule for a finished transfer: a download, not refused by its sender, checked
// clean, the user's AutoLaunchDownload setting on, and a file safe to open.
bool ShouldLaunchAfterDownload(const TransferNotice& notice, bool autoLaunchSetting);
