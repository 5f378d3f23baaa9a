/*
 * Lets the user choose when the fax goes and turns the typed date and time into packed values. The
 * radio buttons feed Choose, which keeps the option and opens the two fields only for a schedule.
 * OK and Cancel both end in done(), which reads the fields back and, for an accepted schedule,
 * runs two checks that can keep the dialog open. As Cancel reads the fields back too, the getters
 * give the edited values after either button, and the caller must go by the dialog's result.
 */
#include "faxwizard/DeliveryDialog.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "faxhost/datetime/PackedDateTime.h"
#include "faxhost/datetime/TimeDateControls.h"
#include "faxhost/ui/Prompter.h"
#include "faxwizard/WizardTexts.h"

namespace pagewing {

using faxtide::CDateControl;
using faxtide::CTimeControl;

// An option outside the offered range becomes 0, "Send now": 3 is kept with `canHold` but turns
// into 0 without it, because its button is then hidden.
CDeliveryDialog::CDeliveryDialog(QWidget* parent, int option, uint16_t packedDate,
                                 uint16_t packedTime, bool canHold)
    : CHelpDialog(26828, parent),
      option_(option >= 0 && option <= (canHold ? 3 : 2) ? option : 0),
      packedDate_(packedDate),
      packedTime_(packedTime) {
  setWindowTitle("Delivery Options");
  auto* column = new QVBoxLayout(this);
  auto* group = new QButtonGroup(this);
  const char* labels[4] = {"Send &now", "&Schedule:", "Send during &off-peak",
                           "&Hold in the Outbox"};
  const char* names[4] = {"sendNow", "schedule", "offPeak", "hold"};
  for (int i = 0; i < 4; ++i) {
    options_[i] = new QRadioButton(labels[i], this);
    options_[i]->setObjectName(names[i]);
    group->addButton(options_[i], i);
    column->addWidget(options_[i]);
    // The fields are added straight after the schedule's radio button, so they stand beneath it
    // and above the next option.
    if (i == 1) {
      auto* form = new QFormLayout;
      time_ = new CTimeControl(this);
      date_ = new CDateControl(this);
      time_->setObjectName("time");
      date_->setObjectName("date");
      form->addRow("&Time:", time_);
      form->addRow("&Date:", date_);
      column->addLayout(form);
    }
  }
  options_[0]->setWhatsThis("Sends the fax as soon as the wizard finishes.");
  options_[1]->setWhatsThis("Sends the fax at the time and date below.");
  time_->setWhatsThis("The time to send the fax, as HH:MM:SS in 24 hours.");
  date_->setWhatsThis("The date to send the fax, as YYYY-MM-DD.");
  options_[2]->setWhatsThis("Sends the fax when calls are cheapest, as the fax program's off-peak "
                            "hours say.");
  options_[3]->setWhatsThis("Keeps the fax in the Outbox until you send it from there.");
  SetHelpTopic("fax/wizard.html#delivery");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  column->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { Choose(id); });

  int hour, minute, second, day, month, year;
  // A packed value that does not unpack leaves the control's own starting text in place.
  if (faxtide::UnpackTime(packedTime_, &hour, &minute, &second))
    time_->setText(QString::fromStdString(CTimeControl::Format(hour, minute, second)));
  if (faxtide::UnpackDate(packedDate_, &day, &month, &year))
    date_->setText(QString::fromStdString(CDateControl::Format(day, month, year)));
  options_[3]->setVisible(canHold);
  options_[option_]->setChecked(true);
  // Checking a button from code does not send idClicked, so the fields' enabled state has to be
  // set here.
  Choose(option_);
}

void CDeliveryDialog::Choose(int option) {
  option_ = option;
  time_->setEnabled(option == 1);
  date_->setEnabled(option == 1);
}

void CDeliveryDialog::done(int result) {
  // Must come first, since ScheduleReadable tests the packed values stored here.
  ReadBack();
  // A schedule that is no time or no date would send the fax at once; the user is told,
  // and the dialog stays open on the field to mend.
  if (result == QDialog::Accepted && option_ == 1 && (!ScheduleReadable() || !ScheduleAhead()))
    return;
  // accept() and reject() close the dialog only through done(), so returning before this call
  // keeps it open.
  CHelpDialog::done(result);
}

bool CDeliveryDialog::ScheduleReadable() {
  QLineEdit* field = nullptr;
  QString message;
  // ReadBack leaves 0 where the text did not parse. The time is looked at before the date, so with
  // both unreadable only the time is reported.
  if (packedTime_ == 0) {
    field = time_;
    message = time_->text().trimmed().isEmpty() ? text::kTimeMissing
                                                : QString(text::kTimeInvalid).arg(time_->text());
  } else if (packedDate_ == 0) {
    field = date_;
    message = date_->text().trimmed().isEmpty() ? text::kDateMissing
                                                : QString(text::kDateInvalid).arg(date_->text());
  } else {
    return true;
  }
  faxtide::Prompter().ShowMessage(this, message.toStdString(), text::kDeliveryCaption,
                                  faxtide::MessageIcon::Warning);
  field->setFocus();
  field->selectAll();
  return false;
}

// The time as typed, before a year below the fax program's first (1980) is raised to it:
// such a date lies in the past and is refused, never changed without a word.
bool CDeliveryDialog::ScheduleAhead() {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
  // done() calls this only after ScheduleReadable agreed, so both texts have parsed once already.
  // They are parsed again because the packed date may differ: a typed 1975 is packed as 1980 but
  // compared as 1975 here.
  CDateControl::Parse(date_->text().left(40).toStdString(), &day, &month, &year);
  CTimeControl::Parse(time_->text().left(40).toStdString(), &hour, &minute, &second);
  QDateTime when(QDate(year, month, day), QTime(hour, minute, second));
  // A time equal to the present one still passes; only an earlier one is refused.
  if (!when.isValid() || when >= QDateTime::currentDateTime()) return true;
  QString chosen = time_->text().trimmed() + " on " + date_->text().trimmed();
  faxtide::Prompter().ShowMessage(this, QString(text::kScheduleInPast).arg(chosen).toStdString(),
                                  text::kDeliveryCaption, faxtide::MessageIcon::Warning);
  date_->setFocus();
  date_->selectAll();
  return false;
}

void CDeliveryDialog::ReadBack() {
  int day = 0, month = 0, year = 0;
  // Cleared first, so a text that no longer parses leaves 0 and an empty text rather than the
  // values of an earlier reading.
  packedDate_ = 0;
  dateText_.clear();
  if (CDateControl::Parse(date_->text().left(40).toStdString(), &day, &month, &year)) {
    if (year < faxtide::kFirstPackedYear) year = faxtide::kFirstPackedYear;
    packedDate_ = faxtide::PackDate(day, month, year);
    // The text is made from the packed value and not from what was typed, so PackedDate() and
    // DateText() name the same day; the time below is treated alike.
    if (faxtide::UnpackDate(packedDate_, &day, &month, &year))
      dateText_ = CDateControl::Format(day, month, year);
  }
  int hour = 0, minute = 0, second = 0;
  packedTime_ = 0;
  timeText_.clear();
  if (CTimeControl::Parse(time_->text().left(40).toStdString(), &hour, &minute, &second)) {
    packedTime_ = faxtide::PackTime(hour, minute, second);
    if (faxtide::UnpackTime(packedTime_, &hour, &minute, &second))
      timeText_ = CTimeControl::Format(hour, minute, second);
  }
}

}  // namespace pagewing
