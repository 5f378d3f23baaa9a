/*
 * Builds the settings keys of a sound event and fills in whichever file slots are missing, leaving
 * existing ones alone, then writes the label.
 */
#include "framework/app/SoundEvents.h"

#include "framework/settings/SettingsKey.h"
#include "framework/text/PathHelpers.h"
#include "framework/text/ResText.h"

std::string SoundEventKey(const std::string& eventName) {
  const std::string suite = LoadResText(2);
  return "AppEvents\\Schemes\\Apps\\" + suite + "\\" + suite + eventName;
}

void CStoreSoundEventRegistry::RegisterSoundEvent(const std::string& eventName,
                                                  const std::string& label,
                                                  const std::string& defaultFile) {
  std::string file = defaultFile;
  // Only a name without a slash is resolved, against the folder from ExtensionPath; an absolute or
  // relative path is stored as given.
  if (!file.empty() && file.find('/') == std::string::npos) {
    CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
    file = JoinPath(JoinPath(general.GetString("ExtensionPath"), LoadResText(28)), file);
  }
  CSettingsKey key(CSettingsKey::Root::CurrentUser, SoundEventKey(eventName));
  for (const char* slot : {".current", ".default"}) {
    if (key.KeyExists(slot)) continue;
    key.CreateKey(slot);
    // With no file the slot is still created, so a later call that brings a file skips it.
    if (!file.empty()) key.SetDefault(file);
    key.ChangeKey("\\");
  }
  CSettingsKey labels(CSettingsKey::Root::CurrentUser,
                      "AppEvents\\EventLabels\\" + LoadResText(2) + eventName);
  labels.SetDefault(label);
}
