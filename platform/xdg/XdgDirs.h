#pragma once
// The user's folders as the XDG base-directory and user-dirs conventions name them. Each
// lookup reads the environment afresh, so a changed variable takes effect at once.

#include <string>
#include <string_view>

namespace platform {

std::string HomeFolder();     // $HOME, else the password database's entry
std::string ConfigHome();     // $XDG_CONFIG_HOME, else ~/.config
std::string DataHome();       // $XDG_DATA_HOME, else ~/.local/share
std::string CacheHome();      // $XDG_CACHE_HOME, else ~/.cache
// $XDG_RUNTIME_DIR; empty when it is not set, since no other folder has its guarantees.
std::string RuntimeFolder();
// XDG_DOWNLOAD_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Downloads.
std::string DownloadFolder();

// The download folder named by the text of a user-dirs.dirs file, empty when it names none.
std::string DownloadFolderFromUserDirs(std::string_view fileText, const std::string& home);

}  // namespace platform
