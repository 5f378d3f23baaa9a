/*
 * Starts finger processes for logins picked from a listing. FingerLogins builds an address for
 * each with FollowAddress and passes it to the handler launcher, under the identifier that
 * FingerProgramIdentifier or the caller supplied.
 */
#include "finger/output/UserFollower.h"

#include "finger/texts/FingerTexts.h"
#include "framework/handlers/HandlerLauncher.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/TextHelpers.h"

#include <QCoreApplication>

namespace finger {

std::string FingerProgramIdentifier() {
  // Reading a key creates it; asking first keeps an unregistered program's store clean.
  CSettingsKey classes(CSettingsKey::Root::Classes, std::string(texts::kTypeName));
  if (classes.KeyExists("Clsid")) {
    classes.ChangeKey("Clsid");
    const std::string classId = classes.GetDefault();
    // A registered class whose server can't be resolved is passed over, and this executable is
    // used.
    if (!framework::ResolveServer(classId).empty()) return classId;
  }
  return QCoreApplication::applicationFilePath().toStdString();
}

std::string FollowAddress(const FingerSite& queried, const std::string& login) {
  return "finger://" + UrlEscape(queried.host) + ":" + std::to_string(queried.port) + "/" +
         UrlEscape(login);
}

int FingerLogins(const FingerSite& queried, const std::vector<std::string>& logins,
                 const std::string& identifier, platform::ProcessLauncher& launcher) {
  int started = 0;
  for (const auto& login : logins) {
    // A failed start isn't counted, and the remaining logins are still tried.
    if (framework::LaunchHandler(identifier, FollowAddress(queried, login), launcher)) ++started;
  }
  return started;
}

}  // namespace finger
