/*
 * Works out the user's folders from environment variables, with fixed places below the home folder
 * as fallback. The base-directory lookups share one filter for relative values. The download
 * folder takes a longer path: a file in the configuration folder is read whole and its text handed
 * to a parser that touches neither disk nor environment. No lookup checks that the folder it
 * returns exists.
 */
#include "platform/xdg/XdgDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {
namespace {

// The conventions ignore a variable that holds a relative path.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // Unset, empty and relative values all come back as an empty string, so callers need a single
  // test to choose their fallback.
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string EnvOr(const char* name, const char* belowHome) {
  std::string value = AbsoluteEnv(name);
  return value.empty() ? HomeFolder() + belowHome : value;
}

// Reads a double-quoted shell word: backslash takes the next character literally.
bool ReadQuoted(std::string_view text, std::string* out) {
  if (text.empty() || text[0] != '"') return false;
  out->clear();
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') return true;
    // The escaped character is stored without being examined, so "a\"b" yields a"b instead of
    // ending early.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    out->push_back(text[i]);
  }
  return false;
}

}  // namespace

std::string HomeFolder() {
  std::string home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, leaving `found` null. The entry's
  // strings point into `buffer`, so the return copies the path before the buffer goes.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "/";
}

std::string ConfigHome() { return EnvOr("XDG_CONFIG_HOME", "/.config"); }
std::string DataHome() { return EnvOr("XDG_DATA_HOME", "/.local/share"); }
std::string CacheHome() { return EnvOr("XDG_CACHE_HOME", "/.cache"); }
std::string RuntimeFolder() { return AbsoluteEnv("XDG_RUNTIME_DIR"); }

std::string DownloadFolderFromUserDirs(std::string_view fileText, const std::string& home) {
  constexpr std::string_view kKey = "XDG_DOWNLOAD_DIR=";
  std::string found;
  std::istringstream lines{std::string(fileText)};
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view rest = line;
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
    if (rest.substr(0, kKey.size()) != kKey) continue;
    std::string value;
    if (!ReadQuoted(rest.substr(kKey.size()), &value)) continue;
    // The size test keeps names such as $HOMEWORK out. With home /home/ann, "$HOME/Files" becomes
    // /home/ann/Files. Later matches overwrite earlier ones, so the last usable line wins.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      found = home + value.substr(5);
    } else if (!value.empty() && value[0] == '/') {
      found = value;
    }  // anything else is not a form the convention allows; keep looking
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  return found;
}

std::string DownloadFolder() {
  const std::string home = HomeFolder();
  std::ifstream file(ConfigHome() + "/user-dirs.dirs");
  if (file) {
    std::ostringstream text;
    text << file.rdbuf();
    std::string folder = DownloadFolderFromUserDirs(text.str(), home);
    if (!folder.empty()) return folder;
  }
  return home + "/Downloads";
}

}  // namespace platform
