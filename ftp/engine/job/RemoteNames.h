#pragma once
// Names of remote items as a job meets them in listings: which ones may become local
// names, and how remote paths are put together.

#include <optional>
#include <string>
#include <string_view>

namespace job {

// The listed name itself when it is one plain name that is safe on this side; nothing for
// "..", "/etc/passwd", "a/b" and the like, which a listing of one folder never rightly
// holds.
std::optional<std::string> PlainLocalName(std::string_view listedName);

// folder + "/" + name on the server, without doubling a "/" that ends the folder; an empty
// folder (the one a login starts in) leaves the name as it is.
std::string RemotePath(std::string_view folder, std::string_view name);

}  // namespace job
