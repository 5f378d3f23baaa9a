/*
 * Loads, saves and edits the one dialing location kept in the settings. A single table ties each
 * stored value name to a struct member and a dialog label, and loading, saving and the dialog all
 * walk it, so a row added there reaches all three. The dialog starts from the stored location, or
 * from the struct's defaults when there is none, and writes back only after it was accepted.
 */
#include "faxhost/dialing/DialingLocation.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "faxhost/settings/FaxSettings.h"
#include "faxhost/settings/FaxtideSettings.h"
#include "faxhost/ui/Prompter.h"

namespace faxtide {
namespace {

struct Field {
  const char* valueName;
  std::string CDialingLocation::*member;
  const char* label;
};

// The order here is the order of the dialog's rows. Changing a value name would leave the value
// stored under the old one unread.
const Field kFields[] = {
    {"Name", &CDialingLocation::name, "Location &name:"},
    {"CountryCode", &CDialingLocation::countryCode, "&Country code:"},
    {"AreaCode", &CDialingLocation::areaCode, "&Area code:"},
    {"OutsidePrefix", &CDialingLocation::outsidePrefix, "&Outside line prefix:"},
    {"LongDistancePrefix", &CDialingLocation::longDistancePrefix, "&Long distance prefix:"},
    {"InternationalPrefix", &CDialingLocation::internationalPrefix, "&International prefix:"},
};

}  // namespace

std::optional<CDialingLocation> CDialingLocation::Current() {
  RegisterFaxtideSettings();
  // The stored name decides whether there is a location at all; without it the other values are
  // not looked at.
  if (!ReadNamedSetting(kProgramStore, kDialingSection, "Name")) return std::nullopt;
  CDialingLocation location;
  // A value that is not stored leaves the member's default, so the long distance prefix stays "1".
  for (const Field& f : kFields)
    if (auto value = ReadNamedSetting(kProgramStore, kDialingSection, f.valueName))
      location.*f.member = *value;
  return location;
}

bool CDialingLocation::Save() const {
  RegisterFaxtideSettings();
  bool saved = true;
  // The write stands left of && so that it still runs after an earlier one has failed.
  for (const Field& f : kFields)
    saved = WriteNamedSetting(kProgramStore, kDialingSection, f.valueName, this->*f.member) &&
            saved;
  return saved;
}

int ShowDialingSetup(QWidget* parent, int /*flags*/, bool splitNumbers) {
  CDialingLocation location = CDialingLocation::Current().value_or(CDialingLocation{});
  QDialog dialog(parent);
  dialog.setWindowTitle("Dialing Properties");
  auto* form = new QFormLayout(&dialog);
  std::vector<QLineEdit*> edits;
  for (const Field& f : kFields) {
    auto* edit = new QLineEdit(QString::fromStdString(location.*f.member), &dialog);
    edit->setObjectName(f.valueName);
    edit->setMaxLength(40);
    // With numbers typed in three fields nothing shows the outside-line prefix.
    if (splitNumbers && f.member == &CDialingLocation::outsidePrefix) edit->setEnabled(false);
    form->addRow(f.label, edit);
    edits.push_back(edit);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (Prompter().RunDialog(dialog) != QDialog::Accepted) return 0;
  // The edits were added in table order, so index i means the same field in both.
  for (size_t i = 0; i < edits.size(); ++i)
    location.*kFields[i].member = edits[i]->text().trimmed().toStdString();
  if (location.name.empty()) location.name = "Default Location";
  return location.Save() ? 1 : 0;
}

}  // namespace faxtide
