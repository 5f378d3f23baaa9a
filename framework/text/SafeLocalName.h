#pragma once
// The one way a name that came from outside (a server's listing, an address, a request
// of another program) becomes the name of a local file.

#include <optional>
#include <string>
#include <string_view>

// The part after the last `/` or `\`, with control characters (C0, DEL, C1) removed.
// Nothing when that leaves an empty name, "." or "..". The result is one path component
// and never leaves the folder it is joined to.
std::optional<std::string> SafeLocalName(std::string_view outsideName);
