#pragma once
// Fills the shared settings that are missing with their defaults, at every start of every
// program, so that later readers find them all. A value that exists is never changed,
// except that an empty EmailAddress counts as missing.

#include <string>

class CSoundEventRegistry;

// The login name in lower case, "@" and the domain of the host's official name (the part
// after its first dot, or the whole name when it has none); without the host name just the
// login name. Empty when there is no login name.
std::string DefaultEmailAddress(const std::string& loginName, const std::string& officialHostName);

// The user's login name; empty when it cannot be found out.
std::string CurrentLoginName();
// The official (canonical) name of this host as its resolver knows it; empty when the
// host name cannot be read or does not resolve.
std::string OfficialHostName();

// Writes every default in one transaction of the settings store. The folders it names are
// created where possible; a folder that cannot be made is stored all the same.
void ApplyUserDefaults(CSoundEventRegistry& sounds);
