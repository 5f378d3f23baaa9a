/*
 * Carries out two user commands by handing them to other programs: the upgrade program, looked up
 * anew at each call, and the desktop's file manager.
 */
#include "framework/sharedcommands/SharedCommands.h"

#include "framework/settings/SettingsKey.h"
#include "framework/text/PathHelpers.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>

std::string UpgradeProgram() {
  return QStandardPaths::findExecutable(QStringLiteral("orbelift")).toStdString();
}

bool StartUpgrade(platform::ProcessLauncher& launcher,
                  const std::function<void(const std::string&)>& tell) {
  const std::string program = UpgradeProgram();
  if (program.empty()) {
    if (tell) tell(kNoUpgradeProgramText);
    return false;
  }
  return launcher.StartDetached(program, {});
}

bool OpenDownloadFolder() {
  // Copied into a string, because the reference from GetString dies with the temporary key at the
  // end of this statement.
  const std::string folder =
      CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).GetString("DownloadPath");
  // A relative path is refused, since it would depend on the directory the program runs in.
  // CreatePath also succeeds for a folder that is already there.
  if (folder.empty() || folder.front() != '/' || !CreatePath(folder)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}
