/*
 * Collects the recipient, typed into the fields or picked in the phonebook grid, and keeps it in
 * members beside the controls. ReadControls copies controls to members and WriteControls goes the
 * other way; Fields, ShownNumber and NumberToSend work on the members, so a read has to come
 * first. kind_ tells which source counts: a user edit makes the recipient typed, a picked row
 * makes it a person or a group, and an emptied selection makes it typed again. After such a change
 * ApplyAddRule and then the sheet's UpdateFinish run, while busy_ keeps the grid's own loading
 * from passing for a pick.
 */
#include "faxwizard/PageOne.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>

#include "faxhost/automation/SendFaxObject.h"
#include "faxhost/dialing/DialingLocation.h"
#include "faxhost/dialing/PhoneNumbers.h"
#include "faxhost/phonebook/PhonebookDialing.h"
#include "faxhost/phonebook/PhonebookGridControl.h"
#include "faxhost/settings/FaxSettings.h"
#include "faxhost/settings/FaxtideSettings.h"
#include "faxhost/ui/ControlLabels.h"
#include "faxhost/ui/HelpDialog.h"
#include "faxhost/ui/Prompter.h"
#include "faxwizard/FxWizSheet.h"
#include "faxwizard/NumberText.h"
#include "faxwizard/NumberWarningDialog.h"
#include "faxwizard/PrefixEdit.h"
#include "faxwizard/WizardSettings.h"
#include "faxwizard/WizardTexts.h"

namespace pagewing {

using namespace faxtide;

namespace {
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
}  // namespace

CPageOne::CPageOne() : CFaxPage(26824, 26822, 26901, 0, 0) {
  auto* grid = new QGridLayout(Body());
  toEdit_ = new QLineEdit(Body());
  numberEdit_ = new CPrefixEdit(Body());
  countryEdit_ = new QLineEdit(Body());
  areaEdit_ = new QLineEdit(Body());
  localEdit_ = new QLineEdit(Body());
  folderCombo_ = new QComboBox(Body());
  gridControl_ = new CPhonebookGridControl(Body());
  addBox_ = new QCheckBox("&Add to open phonebook", Body());
  toEdit_->setObjectName("to");
  numberEdit_->setObjectName("number");
  countryEdit_->setObjectName("countryCode");
  areaEdit_->setObjectName("areaCode");
  localEdit_->setObjectName("localNumber");
  folderCombo_->setObjectName("phonebookFolders");
  gridControl_->setObjectName("phonebookGrid");
  addBox_->setObjectName("addToPhonebook");
  toEdit_->setWhatsThis("The recipient's name, as the cover page shows it.");
  numberEdit_->setWhatsThis("The recipient's fax number.");
  countryEdit_->setWhatsThis("The country code of the fax number.");
  areaEdit_->setWhatsThis("The area code of the fax number.");
  localEdit_->setWhatsThis("The fax number without its country and area codes.");
  folderCombo_->setWhatsThis("The phonebook whose entries are listed below.");
  gridControl_->setWhatsThis("The entries of the phonebook: choose the recipients here instead of "
                             "typing them; a fax can go to several.");
  addBox_->setWhatsThis("Keeps the recipient you typed in the open phonebook for next time.");
  faxtide::SetHelpTopic(this, "fax/wizard.html#recipients");
  countryEdit_->setMaximumWidth(40);

  auto* toLabel = new QLabel("&To:", Body());
  LabelControl(toLabel, toEdit_);
  // Alt+N belongs to "Next >".
  numberLabel_ = new QLabel("N&umber:", Body());
  LabelControl(numberLabel_, numberEdit_);
  // The three fields of a split number share the number's label; each says its part.
  countryEdit_->setAccessibleName("Country code");
  areaEdit_->setAccessibleName("Area code");
  localEdit_->setAccessibleName("Local number");
  auto* folderLabel = new QLabel("&Phonebook:", Body());
  NameDropDownByLabel(folderCombo_);
  LabelControl(folderLabel, folderCombo_);
  gridControl_->setAccessibleName("Phonebook entries");
  auto* numberRow = new QHBoxLayout;
  numberRow->addWidget(numberEdit_, 1);
  numberRow->addWidget(countryEdit_);
  numberRow->addWidget(areaEdit_, 1);
  numberRow->addWidget(localEdit_, 2);
  grid->addWidget(toLabel, 0, 0);
  grid->addWidget(toEdit_, 0, 1);
  grid->addWidget(numberLabel_, 1, 0);
  grid->addLayout(numberRow, 1, 1);
  grid->addWidget(folderLabel, 2, 0);
  grid->addWidget(folderCombo_, 2, 1);
  grid->addWidget(gridControl_, 3, 0, 1, 2);
  grid->addWidget(addBox_, 4, 0, 1, 2);
  // Both forms of the number are built here; OnSetUp shows the split fields once the setting is
  // read.
  for (QLineEdit* split : {countryEdit_, areaEdit_, localEdit_}) split->hide();
  addBox_->setEnabled(false);

  // The lambda reads prefix_ when it is called, so a prefix that OnDialingSetup changes later is
  // seen without setting the source again.
  numberEdit_->SetPrefixSource([this] { return QString::fromStdString(prefix_); });
  numberEdit_->SetDialingCommand([this] { OnDialingSetup(); });
  // textEdited fires for the user's typing but not for setText, so WriteControls can fill the
  // fields after a pick without turning it back into a typed recipient.
  for (QLineEdit* edit : {toEdit_, static_cast<QLineEdit*>(numberEdit_), countryEdit_, areaEdit_,
                          localEdit_})
    connect(edit, &QLineEdit::textEdited, this, [this] { OnUserEdit(); });
  connect(addBox_, &QCheckBox::toggled, this, [this](bool on) { addToPhonebook_ = on; });
}

CPageOne::~CPageOne() {
  // folders_ was given this page as its client, so the tie is cut before the members go.
  if (folders_) folders_->Detach();
}

void CPageOne::OnSetUp() {
  if (phonebook_) {
    // The grid is made before the folder list, because OnFolderOpened shows no entries while grid_
    // is null.
    grid_ = std::make_unique<CPhonebookGrid>(static_cast<CPhonebookGridClient*>(this));
    if (grid_->Bind(gridControl_) && grid_->SetPhonebook(phonebook_))
      grid_->SetProperties(nullptr, CPhonebookGrid::kStandardColumns);
    std::unique_ptr<CPhonebookObject> root = phonebook_->OpenEntry({}, kIidOpenedEntry);
    CPhonebookObject* container = root ? root->QueryInterface(kIidContainer) : nullptr;
    if (container) {
      folders_ = std::make_unique<CPhonebookFolders>(static_cast<CPhonebookFoldersClient*>(this));
      folders_->SetNewRow(false);
      folders_->Bind(folderCombo_);
      folders_->SetPhonebook(phonebook_);
      folders_->RestoreState(kFolderChooserSection);
      folders_->SetContainer(container);
      folders_->SelectFolder(0);
      folders_->OpenFolder(0);
    }
  }
  int32_t split = 0;
  ReadSetting(kSettingsStore, kGeneralSection, kSplitNumberKey, &split);
  if (split != 0) {
    splitMode_ = true;
    numberEdit_->hide();
    for (QLineEdit* edit : {countryEdit_, areaEdit_, localEdit_}) edit->show();
    // The label's Alt+U now has to lead to a field that is visible.
    numberLabel_->setBuddy(countryEdit_);
  }
  CDispatchDriver& fax = FaxSheet()->SendFaxObject();
  prefixActive_ = fax.Call(kMemberPrefixInForce).Short(0);
  // In split mode prefix_ stays empty even when a prefix is in force, since there is no single
  // field to show it in.
  if (prefixActive_ != 0 && !splitMode_) {
    prefix_ = fax.Call(kMemberDialPrefix).Text();
    numberEdit_->setText(QString::fromStdString(prefix_));
  } else {
    prefix_.clear();
  }
}

void CPageOne::ReadControls() {
  to_ = Text(toEdit_);
  number_ = Text(numberEdit_);
  country_ = Text(countryEdit_);
  area_ = Text(areaEdit_);
  local_ = Text(localEdit_);
  addToPhonebook_ = addBox_->isChecked();
}

void CPageOne::WriteControls() {
  toEdit_->setText(QString::fromStdString(to_));
  WriteNumber();
  countryEdit_->setText(QString::fromStdString(country_));
  areaEdit_->setText(QString::fromStdString(area_));
  localEdit_->setText(QString::fromStdString(local_));
}

// The field takes any length, so that a pasted number is never cut without a word (a cut
// number dials someone else); a typed one over the limit is refused when the page is
// left.
void CPageOne::WriteNumber() { numberEdit_->setText(QString::fromStdString(number_)); }

RecipientFields CPageOne::Fields() const {
  return {splitMode_, local_, number_, prefix_, kind_};
}

std::string CPageOne::ShownNumber() const {
  return splitMode_ ? ComposeSplitNumber(country_, area_, local_) : number_;
}

std::string CPageOne::NumberToSend() const {
  if (splitMode_) return ComposeSplitNumber(country_, area_, local_);
  // The prefix is for display: "9,5551234" with prefix "9," goes out as "5551234".
  if (prefixActive_ != 0) return StripPrefix(number_, prefix_);
  return number_;
}

faxtide::CEntryIdList CPageOne::PickedEntries() const {
  return grid_ ? grid_->SelectedEntries() : faxtide::CEntryIdList{};
}

bool CPageOne::AddingAllowed() const {
  if (!openFolder_) return false;
  std::optional<PropValue> flags = openFolder_->GetProperty(kTagFolderFlags);
  // A folder without the flags property, or with flags of another type, counts as closed to new
  // entries.
  const int32_t* bits = flags ? std::get_if<int32_t>(&*flags) : nullptr;
  return bits && (*bits & kFolderAllowsNewEntries);
}

void CPageOne::ApplyAddRule() {
  // The decision is made on what the controls show now; a caller that has changed the members must
  // write them out first.
  ReadControls();
  if (!AddingAllowed() || kind_ != kTypedRecipient) {
    addBox_->setChecked(false);
    addBox_->setEnabled(false);
    return;
  }
  // In the single field, being longer than the prefix is enough: with "9," the text "9,5" has 3
  // characters against 2.
  bool numberPart = splitMode_ ? !local_.empty()
                               : QString::fromStdString(number_).size() >
                                     QString::fromStdString(prefix_).size();
  bool enable = !to_.empty() && numberPart;
  addBox_->setEnabled(enable);
  if (!enable) addBox_->setChecked(false);
}

void CPageOne::OnUserEdit() {
  // An edit by hand drops the pick: rows may stay selected in the grid, but CollectSubmission no
  // longer asks for them.
  kind_ = kTypedRecipient;
  ApplyAddRule();
  FaxSheet()->UpdateFinish();
}

void CPageOne::OnFolderOpened(const EntryId& folder) {
  openFolder_ = phonebook_ ? phonebook_->OpenEntry(folder, kIidOpenedEntry) : nullptr;
  if (!openFolder_ || !grid_) {
    if (grid_) grid_->SetTable(std::nullopt);
    return;
  }
  // Filling the grid may change its selection; while busy_ is set OnRowPicked and
  // OnSelectionEmptied return at once, so the recipient on the page survives a change of folder.
  busy_ = true;
  grid_->SetTable(openFolder_->Contents());
  grid_->SetOpenFolder(folder);
  grid_->RestoreState(folder, kGridColumnSection, kGridOrderSection);
  ApplyAddRule();
  FaxSheet()->UpdateFinish();
  busy_ = false;
}

void CPageOne::OnFolderClosed() {
  // The table came from openFolder_, so the grid lets go of it before the folder is released.
  if (grid_) grid_->SetTable(std::nullopt);
  openFolder_.reset();
}

bool CPageOne::IsGroupRow(const ContentsRow& row) {
  return NumberOf(row, kTagObjectType).value_or(0) == kGroupObject;
}

bool CPageOne::MaySelectRow(const ContentsRow& /*row*/) { return true; }

// Builds the number from the entry's three parts and its dial options; a part the entry lacks
// counts as empty.
std::string CPageOne::PickedNumber(CPhonebookObject& person) const {
  std::string dial;
  ComposeDialString(person.GetText(kTagCountryCode).value_or(""),
                    person.GetText(kTagAreaCode).value_or(""),
                    person.GetText(kTagLocalNumber).value_or(""), DialOptionsOf(person), &dial);
  return dial;
}

// The grid shows a person's number as a pick writes it into the number field, so that
// the two read alike.
QString CPageOne::NumberShown(const ContentsRow& row) {
  // In split mode a pick writes the three parts into separate fields, so there is no composed
  // number to match and the base class decides the text.
  if (splitMode_ || !phonebook_) return CPhonebookGridClient::NumberShown(row);
  std::optional<EntryId> id;
  if (const Property* tag = FindTag(row, kTagEntryId))
    if (const auto* entry = std::get_if<EntryId>(&tag->value)) id = *entry;
  std::unique_ptr<CPhonebookObject> entry = id ? phonebook_->OpenEntry(*id) : nullptr;
  CPhonebookObject* person =
      entry && entry->Type() == kPersonObject ? entry->QueryInterface(kIidPerson) : nullptr;
  if (!person) return CPhonebookGridClient::NumberShown(row);
  return QString::fromStdString(PickedNumber(*person));
}

void CPageOne::OnRowPicked(const EntryId& entryId) {
  if (entryId.empty() || busy_ || !phonebook_) return;
  std::unique_ptr<CPhonebookObject> entry = phonebook_->OpenEntry(entryId);
  if (!entry) return;
  std::string shownPrefix = prefixActive_ != 0 && !splitMode_ ? prefix_ : "";
  if (entry->Type() == kPersonObject) {
    CPhonebookObject* person = entry->QueryInterface(kIidPerson);
    if (!person) return;
    kind_ = kPickedPerson;
    to_ = person->GetText(kTagDisplayName).value_or("");
    std::string country = person->GetText(kTagCountryCode).value_or("");
    std::string area = person->GetText(kTagAreaCode).value_or("");
    std::string local = person->GetText(kTagLocalNumber).value_or("");
    if (splitMode_) {
      country_ = country;
      area_ = area;
      local_ = local;
    } else {
      // NumberToSend takes the prefix off again, so the field shows it while the fax gets the
      // number as PickedNumber composed it.
      number_ = shownPrefix + PickedNumber(*person);
    }
  } else if (entry->Type() == kGroupObject) {
    kind_ = kPickedGroup;
    to_ = entry->GetText(kTagDisplayName).value_or("");
    // The prefix stays in front, so that typing a number afterwards still works.
    number_ = shownPrefix;
    // Parts left from an earlier pick or from typing would otherwise be shown as the group's
    // number.
    country_.clear();
    area_.clear();
    local_.clear();
  } else {
    return;
  }
  // The order matters: ApplyAddRule begins with ReadControls, which would overwrite the values
  // just picked with the old texts if the controls were not written first.
  WriteControls();
  ApplyAddRule();
  FaxSheet()->UpdateFinish();
}

void CPageOne::OnSelectionEmptied() {
  // With no entry selected the submission would find no one to send to; the name and
  // number on the page stay, and go as a typed recipient.
  if (busy_ || kind_ == kTypedRecipient) return;
  kind_ = kTypedRecipient;
  ApplyAddRule();
  FaxSheet()->UpdateFinish();
}

// Gives the message for a typed number that cannot go out, or an empty string. It reads the
// controls itself, so OnNextPressed and the sheet's OnFinishPressed need no read before asking. A
// picked person or group passes unchecked.
QString CPageOne::NumberProblem() {
  if (kind_ != kTypedRecipient) return {};
  ReadControls();
  // An empty number is the number warning's business.
  if (NumberToSend().empty()) return {};
  // This check covers the number as shown, prefix included, while the length limit below is put to
  // the number as sent.
  if (!IsDialString(ShownNumber()))
    return QString(text::kNotDiallable).arg(QString::fromStdString(ShownNumber()));
  qsizetype length = QString::fromStdString(NumberToSend()).size();
  if (length > text::kMaxNumberLength) return QString(text::kNumberTooLong).arg(length);
  return {};
}

bool CPageOne::NumberAcceptable() { return NumberProblem().isEmpty(); }

// Meant for callers that have just found the number not acceptable; otherwise the message would be
// empty. The text is left selected so that typing replaces it.
void CPageOne::ReportNumberProblem() {
  faxtide::Prompter().ShowMessage(this, NumberProblem().toStdString(), text::kNotDiallableCaption,
                                  faxtide::MessageIcon::Warning);
  QLineEdit* field = splitMode_ ? localEdit_ : numberEdit_;
  field->setFocus();
  field->selectAll();
}

bool CPageOne::OnNextPressed() {
  CFxWizSheet* sheet = FaxSheet();
  // This refusal comes first and cannot be turned off; the warning about a missing number further
  // down can.
  if (!NumberAcceptable()) {
    ReportNumberProblem();
    return false;
  }
  sheet->UpdateFinish();
  if (sheet->NumberValid()) return true;
  int32_t suppressed = 0;
  ReadSetting(kSettingsStore, kSuppressWarningsSection, kNoNumberWarningKey, &suppressed);
  if (suppressed == 1) return true;
  CNumberWarningDialog warning(this);
  int result = warning.DoModal();
  // Stored whichever button was pressed, and as 0 when the box is left clear.
  WriteSetting(kSettingsStore, kSuppressWarningsSection, kNoNumberWarningKey,
               warning.DontShowAgain() ? 1 : 0);
  toEdit_->setFocus();
  return result == QDialog::Accepted;
}

void CPageOne::OnDialingSetup() {
  ShowDialingSetup(window(), 1, splitMode_);
  if (splitMode_) return;
  CDispatchDriver& fax = FaxSheet()->SendFaxObject();
  int16_t active = fax.Call(kMemberPrefixInForce).Short(0);
  std::string prefix = active != 0 ? fax.Call(kMemberDialPrefix).Text() : std::string();
  if (active == prefixActive_ && prefix == prefix_) return;
  ReadControls();
  // The old prefix has to come off before prefix_ is replaced: "9,555" with a new prefix "0,"
  // becomes "555" and then "0,555".
  std::string rest = StripPrefix(number_, prefix_);
  prefixActive_ = active;
  prefix_ = prefix;
  number_ = prefix_ + rest;
  WriteNumber();
}

bool CPageOne::WillAddToPhonebook() const {
  return kind_ == kTypedRecipient && addToPhonebook_ && AddingAllowed();
}

bool CPageOne::AddTypedToPhonebook() {
  // The result is true also when there was nothing to add, so the sheet mentions only a real
  // failure. Past this line openFolder_ is set, because AddingAllowed fails without it.
  if (!WillAddToPhonebook()) return true;
  std::unique_ptr<CPhonebookObject> person = openFolder_->CreatePerson();
  if (!person) return false;
  std::string first, last, country, area, local, extension;
  SplitPersonName(to_, &first, &last);
  if (splitMode_) {
    country = country_;
    area = area_;
    local = local_;
  } else {
    // The entry gets the number without the prefix, which a later pick puts in front again.
    SplitPhoneNumber(StripPrefix(number_, prefix_), &country, &area, &local, &extension);
  }
  // The chain stops at the first value refused, so SaveChanges runs only when every value was
  // taken.
  return person->SetText(kTagFirstName, first) && person->SetText(kTagLastName, last) &&
         person->SetText(kTagLocalNumber, local) && person->SetText(kTagAreaCode, area) &&
         person->SetText(kTagCountryCode, country) &&
         person->SetInt16(kTagEntryOrigin, kOriginTypedRecipient) && person->SaveChanges();
}

}  // namespace pagewing
