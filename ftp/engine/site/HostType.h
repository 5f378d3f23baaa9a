#pragma once
// How the kinds of server the listing parser knows are named, and how a server's own words
// map to them.

#include "ftp/engine/listing/HostType.h"

#include <optional>
#include <string_view>

// The name shown in the site's "Type" list.
std::string_view HostTypeName(HostType type);

// What a greeting line tells about the server's system, if anything. Only UNIX, Windows NT
// and VMS MultiNet can be recognised this way.
std::optional<HostType> HostTypeFromGreeting(std::string_view greetingLine);

// The host type a SYST reply's first word stands for.
HostType HostTypeFromSystemWord(std::string_view word);
