#include "framework/handlers/HandlerLauncher.h"

#include "framework/settings/SettingsKey.h"

#include <vector>

namespace framework {
namespace {

// Only the shape "{hex-and-dashes}" is looked up, so an identifier someone published can
// never point the lookup at another part of the store.
bool IsClassIdentifier(std::string_view id) {
  if (id.size() < 3 || id.front() != '{' || id.back() != '}') return false;
  for (char c : id.substr(1, id.size() - 2)) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != '-') return false;
  }
  return true;
}

}  // namespace

std::string ResolveServer(std::string_view identifier) {
  if (identifier.empty() || identifier.front() != '{') return std::string(identifier);
  if (!IsClassIdentifier(identifier)) return {};
  // Reading a key creates it; asking first keeps a lookup of an unknown class from
  // leaving empty keys behind.
  CSettingsKey classes(CSettingsKey::Root::Classes, std::string("CLSID"));
  const std::string server = std::string(identifier) + "\\LocalServer32";
  if (!classes.KeyExists(server)) return {};
  classes.ChangeKey(server);
  return classes.GetDefault();
}

std::string WithoutPassword(std::string_view address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string_view::npos) return std::string(address);
  const std::size_t loginStart = scheme + 3;
  const std::size_t pathStart = address.find('/', loginStart);
  const std::string_view authority = address.substr(
      loginStart, pathStart == std::string_view::npos ? std::string_view::npos
                                                      : pathStart - loginStart);
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(address);
  const std::size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::string(address);
  std::string result(address);
  result.erase(loginStart + colon, at - colon);
  return result;
}

bool LaunchHandler(std::string_view identifier, std::string_view text,
                   platform::ProcessLauncher& launcher) {
  const std::string program = ResolveServer(identifier);
  if (program.empty() || program.front() != '/') return false;
  const std::string_view line =
      text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
  return launcher.StartDetached(program, {"--", WithoutPassword(line)});
}

}  // namespace framework
