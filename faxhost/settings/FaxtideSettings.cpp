/*
 * Describes the program's and the wizard's settings as two stores that share one registry base, so
 * their sections lie side by side.
 */
#include "faxhost/settings/FaxtideSettings.h"

#include "faxhost/settings/FaxSettings.h"

namespace faxtide {

void RegisterFaxtideSettings() {
  const std::string base = "Software\\Velmora\\Faxtide\\7.0\\";
  // The sections come without keys, so their values are reached by name, or by ids that another
  // registration adds.
  RegisterSettingDescriptors({kProgramStore,
                              "faxtide.ini",
                              base,
                              {{kDialingSection, "Dialing"},
                               {kFolderChooserSection, "Phonebook Folders"},
                               {kGridColumnSection, "Phonebook Columns"},
                               {kGridOrderSection, "Phonebook Sort"},
                               {kOutboxSection, "Send"}},
                              {}});
  // The default of 0 is what ReadSetting gives until a value is stored.
  RegisterSettingDescriptors({kWizardStore,
                              "faxtide.ini",
                              base,
                              {{kWizardOffSection, "SendFax Wizard"}},
                              {{kWizardOffSection, kWizardOffKey, "WizardOff", 0}}});
}

}  // namespace faxtide
