#pragma once
// Starting the user's text viewer on a file fetched for View Text File. The setting names a
// program and its arguments; the file is added as the last argument, and no shell reads the
// setting. With nothing set the suite's own text window shows the file.

#include "platform/process/ProcessLauncher.h"

#include <optional>
#include <string>
#include <vector>

struct ViewerCommand {
  std::string program;  // absolute
  std::vector<std::string> arguments;
};

// The setting split into words (blanks separate them; double or single quotes keep blanks
// inside a word), the program found on PATH unless it is absolute. None when the setting
// is empty or names a program this machine does not have.
std::optional<ViewerCommand> ParseViewerSetting(const std::string& setting);

// Whether the setting names no viewer: empty, or the default that sites and settings from
// the other system carry ("Notepad.exe"), which no machine here has.
bool NoViewerSet(const std::string& setting);

class CDesktopTextOpener {
 public:
  virtual ~CDesktopTextOpener() = default;
  // Shows a plain-text file in the suite's own text window.
  virtual bool OpenAsText(const std::string& path) = 0;
};

// Starts the viewer of `setting` on `path`, or shows the file in the suite's window when no
// viewer is set. False when the viewer set cannot be started (or the file not shown).
bool StartTextViewer(const std::string& setting, const std::string& path,
                     platform::ProcessLauncher& launcher, CDesktopTextOpener& desktop);
