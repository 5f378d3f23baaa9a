#pragma once
// Starting the user's text viewer on a file fetched for View Text File. The setting names a
// program and its arguments; the file is added as the last argument, and no shell reads the
// setting. Without a usable setting the desktop's handler for plain text opens the file.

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

class CDesktopTextOpener {
 public:
  virtual ~CDesktopTextOpener() = default;
  // Opens a plain-text file with the desktop's handler for plain text.
  virtual bool OpenAsText(const std::string& path) = 0;
};

// The desktop's own opener: the file is given a name that ends in ".txt" and no execute
// permission first, so that the handler chosen is the one for text whatever it contains.
class CXdgTextOpener final : public CDesktopTextOpener {
 public:
  bool OpenAsText(const std::string& path) override;
};

// Starts the viewer of `setting` on `path`, or the desktop's text handler when the setting
// is unusable. False when nothing could be started.
bool StartTextViewer(const std::string& setting, const std::string& path,
                     platform::ProcessLauncher& launcher, CDesktopTextOpener& desktop);
