/*
 * Turns the wizard's plain record into a sequence of numbered calls on the fax program's send-fax
 * object. FillSendFaxObject() goes through subject and cover, attachments, recipients with their
 * delivery settings, and then preview, sending everything through one Filler. The Filler shares
 * the SubmissionOutcome with its caller: the first failure is latched there and turns the
 * remaining checked calls into no-ops.
 */
#include "faxwizard/Submission.h"

#include <ctime>

#include "faxhost/automation/SendFaxObject.h"
#include "faxhost/datetime/PackedDateTime.h"
#include "faxwizard/Summary.h"

namespace pagewing {
namespace {

using faxtide::CDispatchValue;

// Every call but the entry-id length must succeed with result 0.
class Filler {
 public:
  Filler(faxtide::CDispatchDriver& fax, SubmissionOutcome& outcome)
      : fax_(fax), outcome_(outcome) {}
  // After a failure this returns false without reaching the driver, so callers can run straight on
  // without testing each result.
  bool Call(int member, std::vector<CDispatchValue> args = {}) {
    if (outcome_.fillFailed) return false;
    faxtide::DispatchResult r = fax_.Call(member, std::move(args));
    if (!r.ok() || r.Short(1) != 0) outcome_.fillFailed = true;
    return !outcome_.fillFailed;
  }
  // Bypasses the latch both ways: it calls even after a failure and records none, leaving the
  // caller to judge the result.
  faxtide::DispatchResult Raw(int member, std::vector<CDispatchValue> args) {
    return fax_.Call(member, std::move(args));
  }
  bool failed() const { return outcome_.fillFailed; }
  void Fail() { outcome_.fillFailed = true; }

 private:
  faxtide::CDispatchDriver& fax_;
  SubmissionOutcome& outcome_;
};

std::string Formatted(const std::tm& when, const char* format) {
  // Both formats used here give 8 characters, which fit with the terminator; strftime returns 0
  // for a result that does not fit, giving an empty string.
  char buffer[16];
  size_t n = std::strftime(buffer, sizeof buffer, format, &when);
  return std::string(buffer, n);
}

void ApplyDelivery(const SubmissionInput& in, Filler& fax) {
  if (!in.pageThreeShown) return;
  // A schedule with a zero date or time matches no branch, so no delivery call is made;
  // DeliverySummary() shows the same case as "Now".
  if (in.deliveryMode == kScheduled && in.packedDate != 0 && in.packedTime != 0) {
    std::tm when{};
    int day, month, year, hour, minute, second;
    if (!faxtide::UnpackDate(in.packedDate, &day, &month, &year) ||
        !faxtide::UnpackTime(in.packedTime, &hour, &minute, &second)) {
      fax.Fail();
      return;
    }
    when.tm_mday = day;
    // std::tm counts months from 0 and years from 1900: 15 January 2027 is stored as 0 and 127 and
    // sent as "01/15/27".
    when.tm_mon = month - 1;
    when.tm_year = year - 1900;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    fax.Call(faxtide::kMemberScheduledDate, {Formatted(when, "%m/%d/%y")});
    fax.Call(faxtide::kMemberScheduledTime, {Formatted(when, "%H:%M:%S")});
  } else if (in.deliveryMode == kOffPeak) {
    fax.Call(faxtide::kMemberOffPeak, {int16_t{1}});
  } else if (in.deliveryMode == kHoldInOutbox) {
    fax.Call(faxtide::kMemberHold, {int16_t{1}});
  }
}

void AddPickedRecipients(const SubmissionInput& in, Filler& fax, faxtide::CPhonebook* phonebook,
                         SubmissionOutcome& outcome) {
  for (const faxtide::EntryId& id : in.pickedEntries) {
    if (fax.failed()) return;
    std::unique_ptr<faxtide::CPhonebookObject> entry =
        phonebook ? phonebook->OpenEntry(id) : nullptr;
    // An entry that cannot be opened is skipped without marking a failure; with a null phonebook
    // that is every entry, and recipientsAdded stays 0.
    if (!entry) continue;
    faxtide::DispatchResult length =
        fax.Raw(faxtide::kMemberEntryIdLength, {static_cast<int16_t>(id.size())});
    // A refused length ends the loop but keeps the recipients already added, and fillFailed stays
    // false.
    if (!length.ok() || length.Short(1) != 0) {
      outcome.recipientsRefused = true;
      return;
    }
    for (size_t i = 0; i < id.size(); ++i)
      fax.Call(faxtide::kMemberEntryIdByte,
               {static_cast<int16_t>(i), static_cast<int16_t>(id[i])});
    if (entry->Type() == faxtide::kPersonObject) fax.Call(faxtide::kMemberRecipientIsPerson);
    if (entry->Type() == faxtide::kGroupObject) fax.Call(faxtide::kMemberRecipientIsGroup);
    // Delivery is set again for each picked recipient, before the call that adds it.
    ApplyDelivery(in, fax);
    // The latch makes this false if any earlier checked call failed, so only completely described
    // recipients are counted.
    if (fax.Call(faxtide::kMemberAddRecipient)) ++outcome.recipientsAdded;
  }
}

}  // namespace

SubmissionOutcome FillSendFaxObject(const SubmissionInput& in, faxtide::CDispatchDriver& driver,
                                    faxtide::CPhonebook* phonebook) {
  SubmissionOutcome outcome;
  Filler fax(driver, outcome);

  if (in.pageTwoShown) {
    fax.Call(faxtide::kMemberSubject, {in.subject.empty() ? std::string(" ") : in.subject});
    if (in.coverChecked) {
      fax.Call(faxtide::kMemberSendCover, {int16_t{1}});
      // Index 0 means the quick cover page, so entry 0 of the list is never sent by name. With
      // three entries, 1 and 2 are valid, while 3 or -1 fails the whole fill.
      if (in.coverIndex == 0)
        fax.Call(faxtide::kMemberQuickCover, {int16_t{1}});
      else if (in.coverIndex > 0 && static_cast<size_t>(in.coverIndex) < in.coverPageList.size())
        fax.Call(faxtide::kMemberCoverPage, {in.coverPageList[static_cast<size_t>(in.coverIndex)]});
      else
        fax.Fail();
      fax.Call(faxtide::kMemberCoverMessage, {in.message.empty() ? std::string(" ") : in.message});
    } else {
      fax.Call(faxtide::kMemberSendCover, {int16_t{0}});
    }
  } else {
    fax.Call(faxtide::kMemberSubject, {std::string(" ")});
    fax.Call(faxtide::kMemberSendCover, {int16_t{0}});
  }

  if (in.pageThreeShown)
    for (size_t i = in.printItem ? 1 : 0; i < in.fileLines.size(); ++i)
      fax.Call(faxtide::kMemberAttachment, {in.fileLines[i]});

  if (in.kind != 0) {
    AddPickedRecipients(in, fax, phonebook, outcome);
  } else {
    // A typed recipient without a name gets one built from the number: "555" becomes "Fax#555".
    // This branch leaves recipientsAdded at 0.
    fax.Call(faxtide::kMemberRecipientName, {in.to.empty() ? "Fax#" + in.numberText : in.to});
    fax.Call(faxtide::kMemberRecipientNumber, {in.numberText});
    ApplyDelivery(in, fax);
  }

  if (in.pageFourShown) fax.Call(faxtide::kMemberPreview, {static_cast<int16_t>(in.preview ? 1 : 0)});
  return outcome;
}

}  // namespace pagewing
