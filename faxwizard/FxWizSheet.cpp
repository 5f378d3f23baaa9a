/*
 * Drives the pages and carries their data to the send-fax object. SetUp creates that object first
 * and the pages second; Next and Back ask the current page for leave before moving. Finish checks
 * the input, refreshes the summary, fills the object from CollectSubmission and starts the
 * hand-over, whose callback ends in HandOverEnded. Success closes the sheet; otherwise
 * KeepForRetry swaps the filled object for a fresh one while the pages keep their input. Pages two
 * and three are read only once they have been shown; until then defaults stand in.
 */
#include "faxwizard/FxWizSheet.h"

#include "faxhost/automation/SendFaxObject.h"
#include "faxhost/settings/FaxSettings.h"
#include "faxhost/ui/Prompter.h"
#include "faxhost/ui/RegisteredMessage.h"
#include "faxwizard/FinishRule.h"
#include "faxwizard/PageFour.h"
#include "faxwizard/PageIntro.h"
#include "faxwizard/PageOne.h"
#include "faxwizard/PageThree.h"
#include "faxwizard/PageTwo.h"
#include "faxwizard/Summary.h"
#include "faxwizard/WizardSettings.h"
#include "faxwizard/WizardTexts.h"

namespace pagewing {

using namespace faxtide;

CFxWizSheet::CFxWizSheet(QWidget* parent, CPhonebook* phonebook, int32_t printJob)
    : CWizardSheetBase(text::kSheetCaption, parent, 0, 2),
      printJob_(printJob),
      phonebook_(phonebook) {}

bool CFxWizSheet::SetUp() {
  if (!CreateFaxObjects()) return false;
  intro_ = new CPageIntro;
  one_ = new CPageOne;
  two_ = new CPageTwo;
  three_ = new CPageThree;
  four_ = new CPageFour;
  one_->SetPhonebook(phonebook_);
  // The order here fixes the page indices that OnNext, OnBack and ReturnToPage reckon with: the
  // intro is 0 and the summary 4.
  for (CWizardPageBase* page : std::initializer_list<CWizardPageBase*>{intro_, one_, two_, three_, four_})
    AddPage(page);
  return true;
}

bool CFxWizSheet::CreateFaxObjects() {
  sendFax_ = CDispatchDriver(CreateAutomationObject(kSendFaxProgId));
  if (!sendFax_.IsAttached()) return false;
  DispatchResult options = sendFax_.Get(kMemberOptions);
  bool ok = options.ok() && options.Object();
  if (ok) {
    second_ = CDispatchDriver(options.Object());
    ok = second_.Call(kOptionsMemberSource, {int16_t{1}}).ok();
  }
  if (ok && printJob_ > 0) {
    // The call takes a 16-bit job number, so one above 32767, say 40000, fails here instead of
    // being cut to another job's number.
    ok = printJob_ <= INT16_MAX && sendFax_.Call(kMemberPrintJob, {static_cast<int16_t>(printJob_)}).ok();
    printItem_ = true;
  }
  if (!ok) {
    second_.Release();
    sendFax_.Release();
  }
  return ok;
}

void CFxWizSheet::UpdateFinish() {
  // Until page one is set up its controls hold nothing to judge, so the flags keep their last
  // values, false at the start, and Finish stays disabled.
  if (one_ && one_->IsSetUp()) {
    one_->ReadControls();
    numberValid_ = pagewing::NumberValid(one_->Fields());
    coverChosen_ = two_->Shown() && two_->CoverChecked();
    somethingToSend_ = printItem_ || (three_->Shown() && three_->LineCount() > 0);
  }
  EnableFinish(FinishAllowed(numberValid_, coverChosen_, somethingToSend_));
}

void CFxWizSheet::OnNext() {
  int current = CurrentIndex(), last = PageCount() - 1;
  if (current == last) {
    OnFinishPressed();
    return;
  }
  if (!Page(current)->OnNextPressed()) return;
  // The summary has to be filled before the page is activated, because CPageFour::OnSetActive
  // copies it into the labels.
  if (current + 1 == last) {
    EnableNext(false);
    FillSummary();
  }
  if (current == 0) EnableBack(true);
  SetActivePage(current + 1);
}

void CFxWizSheet::OnBack() {
  int current = CurrentIndex();
  if (!Page(current)->OnPrevPressed()) return;
  if (current == PageCount() - 1) EnableNext(true);
  if (current == 1) EnableBack(false);
  SetActivePage(current - 1);
}

void CFxWizSheet::ReturnToPage(CWizardPageBase* page) {
  int index = 0;
  while (index < PageCount() && Page(index) != page) ++index;
  // Staying on the current page leaves Back and Next as they are; a page that is not in the sheet
  // changes nothing.
  if (index == PageCount() || index == CurrentIndex()) return;
  EnableBack(index > 0);
  EnableNext(index < PageCount() - 1);
  SetActivePage(index);
}

void CFxWizSheet::FillSummary() {
  std::string subject;
  if (two_->Shown()) {
    two_->ReadControls();
    subject = two_->Subject();
  }
  one_->ReadControls();
  std::string delivery = text::kNow;
  if (three_->Shown())
    delivery = DeliverySummary(three_->DeliveryMode(), three_->PackedDate(), three_->PackedTime(),
                               three_->DateText(), three_->TimeText());
  four_->SetSummary({one_->To(), one_->ShownNumber(), subject, delivery,
                     AttachmentSummary(printItem_, three_->Shown() ? three_->LineCount() : 0)});
}

SubmissionInput CFxWizSheet::CollectSubmission() {
  SubmissionInput in;
  in.pageTwoShown = two_->Shown();
  if (in.pageTwoShown) {
    two_->ReadControls();
    in.subject = two_->Subject();
    in.coverChecked = two_->CoverChecked();
    in.coverIndex = two_->CoverIndex();
    in.coverPageList = two_->CoverPageList();
    in.message = two_->Message();
  }
  in.pageThreeShown = three_->Shown();
  in.printItem = printItem_;
  if (in.pageThreeShown) {
    in.fileLines = three_->Lines();
    in.deliveryMode = three_->DeliveryMode();
    in.packedDate = three_->PackedDate();
    in.packedTime = three_->PackedTime();
  }
  one_->ReadControls();
  in.kind = one_->Kind();
  if (in.kind != kTypedRecipient) in.pickedEntries = one_->PickedEntries();
  in.to = one_->To();
  in.numberText = one_->NumberToSend();
  in.pageFourShown = four_->Shown();
  in.preview = four_->Preview();
  return in;
}

void CFxWizSheet::OnFinishPressed() {
  if (IsWaiting()) return;
  // With no print job the checks and the submission are skipped: the setting is stored, the parent
  // gets the message for the send dialog and the sheet closes. With a print job the fax still goes
  // out, and OnDestroyWindow stores the setting.
  if (dontShowWizard_ && !printItem_) {
    WriteSetting(kSettingsStore, kWizardOffSectionId, kWizardOffKeyId, 1);
    PostRegisteredMessage(parentWidget(), kShowSendDialogMessage, 0, 0);
    FinishSheet();
    return;
  }
  // Input that cannot go out as it stands sends the user back to its page with
  // everything kept, rather than ending the run with a fax that fails.
  if (!one_->NumberAcceptable()) {
    ReturnToPage(one_);
    one_->ReportNumberProblem();
    return;
  }
  // A result of 0 or more is the line at fault, 0 being the first; -1 also stands for a page three
  // that was not shown.
  if (int line = three_->Shown() ? three_->MissingAttachment() : -1; line >= 0) {
    ReturnToPage(three_);
    three_->ReportMissingAttachment(line);
    return;
  }
  if (three_->Shown() && three_->SchedulePassed()) {
    ReturnToPage(three_);
    three_->ReportSchedulePassed();
    return;
  }
  FillSummary();
  fill_ = FillSendFaxObject(CollectSubmission(), sendFax_, phonebook_);
  if (fill_.fillFailed) {
    // No hand-over has been started yet, but the failure takes the same path as a failed one, with
    // the object's own report as the reason.
    HandOverEnded(kSendFailed, sendFax_.Call(kMemberReport).Text());
    return;
  }
  SetWaiting(text::kHandingOver);
  handOver_.Start(sendFax_, [this](int result, const std::string& report) {
    HandOverEnded(result, report);
  });
}

void CFxWizSheet::HandOverEnded(int result, const std::string& report) {
  SetWaiting({});
  if (result == kSendDone) {
    handedOver_ = true;
    ConfirmSent(report);
    FinishSheet();
    return;
  }
  KeepForRetry();
  // A held-back fax gets a fresh object like any failure, but no error message.
  if (result == kSendHeldBack) return;
  std::string why = report.empty() ? std::string("the fax program gave no reason") : report;
  ShowError(QString(text::kSubmissionFailedBecause).arg(QString::fromStdString(why)).toStdString());
}

void CFxWizSheet::KeepForRetry() {
  // The old object must be told to discard while it is still held. CreateFaxObjects then makes a
  // new one and hands over the print job again; if that fails the sheet closes, since there is
  // nothing left to fill.
  sendFax_.Call(kMemberDiscard);
  second_.Release();
  sendFax_.Release();
  if (!CreateFaxObjects()) {
    ShowError(text::kFaxProgramGone);
    reject();
    return;
  }
  FillSummary();
  ReturnToPage(four_);
}

void CFxWizSheet::ConfirmSent(const std::string& report) {
  // The recipient typed goes into the phonebook only with a fax that went.
  std::string notes;
  if (!one_->AddTypedToPhonebook()) notes += std::string("\n\n") + text::kNotAddedToPhonebook;
  if (fill_.recipientsRefused) notes += std::string("\n\n") + text::kRecipientsLeftOut;
  // A recipient without a name is given by number in the message.
  std::string to = four_->Summary(CPageFour::kTo);
  if (to.empty()) to = four_->Summary(CPageFour::kNumber);
  QString message = QString(text::kFaxSent)
                        .arg(QString::fromStdString(to), QString::fromStdString(report));
  Prompter().ShowMessage(parentWidget(), message.toStdString() + notes, text::kSentCaption,
                         notes.empty() ? MessageIcon::Information : MessageIcon::Warning);
}

void CFxWizSheet::ShowError(const std::string& message) {
  Prompter().ShowMessage(this, message, text::kErrorCaption, MessageIcon::Error);
}

void CFxWizSheet::reject() {
  if (IsWaiting()) {
    // Stops the fax program's hand-over; whatever had gone before the stop is named.
    handOver_.Abandon();
    sendFax_.Call(kMemberDiscard);
    // Read before the release below, which lets go of the object that gives the report.
    std::string gone = sendFax_.Call(kMemberReport).Text();
    SetWaiting({});
    if (!gone.empty())
      Prompter().ShowMessage(this, QString(text::kStoppedAfter).arg(QString::fromStdString(gone)).toStdString(),
                             text::kWarningCaption, MessageIcon::Warning);
    second_.Release();
    sendFax_.Release();
  }
  CWizardSheetBase::reject();
}

void CFxWizSheet::OnDestroyWindow() {
  handOver_.Abandon();
  second_.Release();
  // Cancelled, turned off, or every try failed: the fax program forgets the fax.
  if (!handedOver_) sendFax_.Call(kMemberDiscard);
  sendFax_.Release();
  // Without a print job OnFinishPressed has stored this already, and cancelling such a run leaves
  // the setting alone. With one, the choice is kept even when the sheet is cancelled.
  if (dontShowWizard_ && printItem_)
    WriteSetting(kSettingsStore, kWizardOffSectionId, kWizardOffKeyId, 1);
}

}  // namespace pagewing
