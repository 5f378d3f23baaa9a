#pragma once
// The programs' command line: switches that begin with '-', then one argument (a site file
// or an address). "--" ends the switches; the first element that is no switch is the
// argument, and nothing after it is looked at.

#include <functional>
#include <string>
#include <vector>

struct CommandLine {
  bool openAsFile = false;  // the argument is a local file, not an address
  bool registerServer = false;
  bool unregisterServer = false;
  std::string argument;
};

// `arguments` are the elements after the program name. The switch words are the suite's
// texts 4 to 7, compared without case; any other word goes to `onUnknownSwitch` (without
// its '-').
CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::function<void(const std::string& word)>& onUnknownSwitch);

// A local path: absolute, or naming something that exists relative to the working folder.
bool LooksLikeLocalPath(const std::string& argument);
