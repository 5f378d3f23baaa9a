#pragma once
// Fingering users of a table in windows of their own: one new finger process per user,
// started with the address as its one argument after "--".

#include "finger/query/FingerAddress.h"
#include "platform/process/ProcessLauncher.h"

#include <string>
#include <vector>

namespace finger {

// The program that fingers an address: the local server registered for the finger class,
// or, while the program is not registered, this executable itself.
std::string FingerProgramIdentifier();

// The address a new process is given for a login at the queried host; host and login are
// percent-encoded, so that blanks, slashes or at signs in them survive the parsing.
std::string FollowAddress(const FingerSite& queried, const std::string& login);

// Starts one process per login; the number that could be started.
int FingerLogins(const FingerSite& queried, const std::vector<std::string>& logins,
                 const std::string& identifier, platform::ProcessLauncher& launcher);

}  // namespace finger
