/*
 * Works out defaults for the shared settings and stores the ones that are absent.
 * ApplyUserDefaults first derives an e-mail address from the login and host names, then opens a
 * transaction and writes folders, number values, sound events and the wizard value in turn. The
 * folders build on each other: the extension and common folders default to places below the home
 * folder, and the sound folder lies below the extension folder, so their order matters.
 */
#include "framework/app/UserDefaults.h"

#include "framework/app/SoundEvents.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/PathHelpers.h"
#include "framework/text/ResText.h"
#include "platform/xdg/XdgDirs.h"

#include <QString>
#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Root = CSettingsKey::Root;

struct DwordDefault {
  const char* name;
  std::uint32_t value;
};

constexpr DwordDefault kDwordDefaults[] = {
    {"ConfirmFileOverwrite", 1}, {"ViewIncrementalImages", 1}, {"ScanFiles", 1},
    {"AutoLaunchDownload", 0},   {"DisplayTransferHistory", 1}, {"MinimizeTransferDialog", 0},
    {"NotifyFlashIcon", 1},      {"NotifyRestoreApp", 1},       {"NotifyPlaySound", 1},
    {"NotifyAfterEach", 0},      {"TipOfTheDay", 1},
};

// Reads a folder setting, falling back to `fallback` when it is empty, makes sure the
// folder is there and stores it.
std::string EnsureFolderSetting(CSettingsKey& general, const char* name,
                                const std::string& fallback) {
  std::string folder = general.GetString(name);
  if (folder.empty()) folder = fallback;
  CreatePath(folder);
  if (general.GetString(name) != folder) general.SetString(name, folder);
  return folder;
}

}  // namespace

std::string DefaultEmailAddress(const std::string& loginName,
                                const std::string& officialHostName) {
  if (loginName.empty()) return {};
  std::string domain;
  if (!officialHostName.empty()) {
    const size_t dot = officialHostName.find('.');
    domain = "@" + (dot == std::string::npos ? officialHostName : officialHostName.substr(dot + 1));
  }
  return QString::fromStdString(loginName).toLower().toStdString() + domain;
}

std::string CurrentLoginName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The call can return 0 and still leave found null when the user has no entry, hence both tests.
  // The name lies in buffer and is copied into the returned string before buffer goes.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name && found->pw_name[0] != '\0') {
    return found->pw_name;
  }
  for (const char* variable : {"LOGNAME", "USER"}) {
    const char* value = std::getenv(variable);
    if (value && value[0] != '\0') return value;
  }
  return {};
}

std::string OfficialHostName() {
  char host[1024] = {};
  // One byte is held back so that the zeroed array stays terminated even when the name is cut
  // short.
  if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return {};
  addrinfo hints{};
  hints.ai_flags = AI_CANONNAME;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &result) != 0 || result == nullptr) return {};
  // Copied before freeaddrinfo, which releases the text ai_canonname points to.
  std::string name = result->ai_canonname ? result->ai_canonname : host;
  freeaddrinfo(result);
  return name;
}

void ApplyUserDefaults(CSoundEventRegistry& sounds) {
  CSettingsKey general(Root::CurrentUser, CSettingsKey::kGeneral);
  // The host lookup may wait on the network; it happens before the transaction so that
  // no other program of the suite waits for the store meanwhile.
  std::string email;
  if (general.GetString("EmailAddress").empty()) {
    email = DefaultEmailAddress(CurrentLoginName(), OfficialHostName());
  }

  CSettingsTransaction transaction;
  // Asked again because another program may have stored an address during the lookup, and that one
  // must stay.
  if (!email.empty() && general.GetString("EmailAddress").empty()) {
    general.SetString("EmailAddress", email);
  }

  const std::string home =
      EnsureFolderSetting(general, "HomePath", JoinPath(platform::DataHome(), LoadResText(3)));
  const std::string extensions =
      EnsureFolderSetting(general, "ExtensionPath", JoinPath(home, LoadResText(21)));
  EnsureFolderSetting(general, "DownloadPath",
                      JoinPath(platform::DownloadFolder(), LoadResText(22)));
  EnsureFolderSetting(general, "CommonPath", JoinPath(home, LoadResText(23)));
  CreatePath(JoinPath(extensions, LoadResText(28)));

  for (const auto& value : kDwordDefaults) {
    // Tests for presence, not for value, so a stored 0 is kept where the default is 1.
    if (!general.ValueExists(value.name)) general.SetDword(value.name, value.value);
  }

  sounds.RegisterSoundEvent("DownloadComplete", LoadResText(13), {});
  sounds.RegisterSoundEvent("UploadComplete", LoadResText(14), {});
  sounds.RegisterSoundEvent("TransferFailed", LoadResText(15), {});

  CSettingsKey program(Root::CurrentUser);
  program.ChangeKey("Settings");
  if (!program.ValueExists("Wizard")) program.SetDword("Wizard", 1);

  transaction.Commit();
}
