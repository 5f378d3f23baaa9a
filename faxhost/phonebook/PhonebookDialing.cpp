/*
 * Turns the dialing lists stored with a person into option bits for the location in use now. The
 * lists run in parallel: index i in each belongs to the location name at i, and the first name
 * that matches without regard to case decides.
 */
#include "faxhost/phonebook/PhonebookDialing.h"

#include <QString>

#include "faxhost/dialing/DialingLocation.h"
#include "faxhost/dialing/PhoneNumbers.h"
#include "faxhost/phonebook/Phonebook.h"

namespace faxtide {

unsigned DialOptionsOf(const CPhonebookObject& person) {
  auto names = person.GetProperty(kTagDialLocations);
  auto choice = person.GetProperty(kTagDialChoice);
  auto keepArea = person.GetProperty(kTagDialKeepArea);
  auto noTrunk = person.GetProperty(kTagDialNoTrunk);
  std::optional<CDialingLocation> here = CDialingLocation::Current();
  if (!names || !choice || !keepArea || !noTrunk || !here) return 0;
  const auto* nameList = std::get_if<std::vector<std::string>>(&*names);
  const auto* choices = std::get_if<std::vector<int16_t>>(&*choice);
  const auto* keep = std::get_if<std::vector<int16_t>>(&*keepArea);
  const auto* trunk = std::get_if<std::vector<int16_t>>(&*noTrunk);
  // Choices must pair one to one with the names. The two flag lists may be shorter, and a missing
  // entry counts as unset.
  if (!nameList || !choices || !keep || !trunk || choices->size() != nameList->size()) return 0;
  QString location = QString::fromStdString(here->name);
  for (size_t i = 0; i < nameList->size(); ++i) {
    if (QString::fromStdString((*nameList)[i]).compare(location, Qt::CaseInsensitive) != 0)
      continue;
    int16_t v = (*choices)[i];
    // A choice of 0 drops the flags stored beside it too.
    if (v == 0) return 0;
    // Choice 2 with a nonzero keep flag gives kDialChoice | kDialKeepAreaCode |
    // kDialAsLongDistance.
    unsigned options = kDialChoice;
    if (i < keep->size() && (*keep)[i] != 0) options |= kDialKeepAreaCode;
    if (i < trunk->size() && (*trunk)[i] != 0) options |= kDialNoTrunkPrefix;
    if (v == 1) options |= kDialAsLocal;
    if (v == 2) options |= kDialAsLongDistance;
    return options;
  }
  return 0;
}

}  // namespace faxtide
