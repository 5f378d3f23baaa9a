#pragma once
// Starting the program that handles an address, as the handler registry names it.

#include "platform/process/ProcessLauncher.h"

#include <string>
#include <string_view>

namespace framework {

// A class identifier ("{...}") becomes the program path its server registration names;
// anything else is taken as a program path already. Empty when nothing is registered or
// the identifier is not one.
std::string ResolveServer(std::string_view identifier);

// Starts the handler with the text, up to its first line break, as the one argument after
// "--". The program must resolve to an absolute path; no shell sees the text and a password
// written into an address is left out of it, since other users can read command lines.
bool LaunchHandler(std::string_view identifier, std::string_view text,
                   platform::ProcessLauncher& launcher);

// The address with the password of a "scheme://user:password@host" login removed.
std::string WithoutPassword(std::string_view address);

}  // namespace framework
