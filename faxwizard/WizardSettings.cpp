/*
 * Describes the wizard's store, sections and keys to the settings layer in a single registration
 * call.
 */
#include "faxwizard/WizardSettings.h"

#include "faxhost/settings/FaxSettings.h"

namespace pagewing {

void RegisterWizardSettings() {
  // Each key row repeats the id of its section, so a key's section must also stand in the section
  // list.
  faxtide::RegisterSettingDescriptors(
      {kSettingsStore,
       "faxtide.ini",
       "Software\\Velmora\\Faxtide\\7.0\\",
       {{kWizardOffSectionId, "SendFax Wizard"},
        {kSuppressWarningsSection, "Suppress Warnings"},
        {kGeneralSection, "General"}},
       {{kWizardOffSectionId, kWizardOffKeyId, "WizardOff", 0},
        {kSuppressWarningsSection, kNoNumberWarningKey, "NoNumberWarning", 0},
        {kGeneralSection, kSplitNumberKey, "SplitNumber", 0}}});
}

}  // namespace pagewing
