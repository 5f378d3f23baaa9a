#pragma once
// The desktop's view of a program: its entry in the applications menu, the file type of its
// site files, and the default handlers of that type and of its address scheme, all in the
// user's own XDG folders.

#include "framework/registration/ProgramIdentity.h"

#include <string>

struct DesktopPaths {
  std::string dataHome;    // $XDG_DATA_HOME
  std::string configHome;  // $XDG_CONFIG_HOME
};
DesktopPaths UserDesktopPaths();

// The texts of the files, for tests and for the installed copies.
std::string DesktopEntryText(const ProgramIdentity& identity);
std::string MimePackageText(const ProgramIdentity& identity);

struct DesktopRegistrationResult {
  bool changed = false;  // a file's contents changed, so the desktop's caches were renewed
};

// Writes the entry and the type, makes the program the default for its own site type, and
// for its address scheme only when nothing is the default yet or `takeScheme` is set (the
// user asked to register). The caches are renewed only when a file changed; with `wait`
// the update tools are waited for.
DesktopRegistrationResult RegisterDesktop(const ProgramIdentity& identity, const DesktopPaths& paths,
                                          bool takeScheme, bool wait);

// Removes what RegisterDesktop wrote for this program and nothing else.
void UnregisterDesktop(const ProgramIdentity& identity, const DesktopPaths& paths, bool wait);
