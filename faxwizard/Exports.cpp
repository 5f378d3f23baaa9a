// The library's two entry points. Everything else stays inside the library.

#include <cstdint>

#include "faxhost/phonebook/Phonebook.h"
#include "faxwizard/FxWizSheet.h"
#include "faxwizard/WizardSettings.h"

#define PAGEWING_EXPORT extern "C" __attribute__((visibility("default")))

// Links the wizard's resources (its setting descriptors) into the fax program.
PAGEWING_EXPORT int InitPAGEWING() {
  pagewing::RegisterWizardSettings();
  return 1;
}

// `parentWindow` is the host's QWidget, `phonebook` its faxtide::CPhonebook.
PAGEWING_EXPORT int ExecuteFaxWizard(void* parentWindow, void* phonebook, int32_t printJob) {
  if (!phonebook) return 0;
  pagewing::RegisterWizardSettings();
  pagewing::CFxWizSheet sheet(static_cast<QWidget*>(parentWindow),
                              static_cast<faxtide::CPhonebook*>(phonebook), printJob);
  if (!sheet.SetUp()) return 0;
  // A hand-over that failed was told to the user in the wizard; the run itself ended
  // normally.
  int result = sheet.DoModal();
  return result == faxtide::CWizardSheetBase::kAborted ||
                 result == faxtide::CWizardSheetBase::kNotRun
             ? 0
             : 1;
}

namespace {
// Loading the library links it in, so a host need not call InitPAGEWING itself.
__attribute__((constructor)) void LinkOnLoad() { InitPAGEWING(); }
}  // namespace
