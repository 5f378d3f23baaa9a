#include "ftp/engine/job/RemoteNames.h"

#include "framework/text/SafeLocalName.h"

namespace job {

std::optional<std::string> PlainLocalName(std::string_view listedName) {
  auto safe = SafeLocalName(listedName);
  // The sanitizer would make "b" of "a/b": inside a tree that would put a file in the
  // wrong folder or over another one, so a changed name is no name at all.
  if (!safe || *safe != listedName) return std::nullopt;
  return safe;
}

std::string RemotePath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty()) return std::string(name);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace job
