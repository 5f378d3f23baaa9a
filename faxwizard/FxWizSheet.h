#pragma once
// The send-fax wizard's sheet: its five pages, the send-fax object it fills, the rule that
// enables Finish, and the hand-over to the fax program on Finish, which keeps the sheet
// and everything in it until the fax program has taken the fax.

#include <cstdint>

#include "faxhost/automation/Dispatch.h"
#include "faxhost/automation/HandOver.h"
#include "faxhost/phonebook/Phonebook.h"
#include "faxhost/ui/WizardBases.h"
#include "faxwizard/Submission.h"

namespace pagewing {

class CPageIntro;
class CPageOne;
class CPageTwo;
class CPageThree;
class CPageFour;

class CFxWizSheet : public faxtide::CWizardSheetBase {
 public:
  CFxWizSheet(QWidget* parent, faxtide::CPhonebook* phonebook, int32_t printJob);

  // Creates the send-fax object and the pages; false when the fax program cannot be
  // reached (nothing is shown then).
  bool SetUp();

  void UpdateFinish();
  void SetDontShowWizard(bool on) { dontShowWizard_ = on; }

  bool PrintItem() const { return printItem_; }
  bool CoverChosen() const { return coverChosen_; }
  bool SomethingToSend() const { return somethingToSend_; }
  bool NumberValid() const { return numberValid_; }
  faxtide::CDispatchDriver& SendFaxObject() { return sendFax_; }

  CPageIntro* Intro() const { return intro_; }
  CPageOne* One() const { return one_; }
  CPageTwo* Two() const { return two_; }
  CPageThree* Three() const { return three_; }
  CPageFour* Four() const { return four_; }

  // The record the submission writes, read from the pages.
  SubmissionInput CollectSubmission();

 protected:
  void OnNext() override;
  void OnBack() override;
  void OnFinishPressed() override;
  void reject() override;
  void OnDestroyWindow() override;

 private:
  // Steps 1 to 3 of the set-up: the send-fax object, the object of property 1 and the
  // print job handed over. False (both let go) when the fax program does not answer.
  bool CreateFaxObjects();
  void HandOverEnded(int result, const std::string& report);
  // A hand-over that did not go: the filled object is given up for a fresh one, and the
  // wizard stays on the summary with everything the user entered.
  void KeepForRetry();
  void ConfirmSent(const std::string& report);
  void FillSummary();
  // Shows `page` again, from a later or an earlier one, with Back and Next to suit it.
  void ReturnToPage(faxtide::CWizardPageBase* page);
  void ShowError(const std::string& message);

  faxtide::CDispatchDriver sendFax_;
  faxtide::CDispatchDriver second_;
  bool dontShowWizard_ = false;
  bool printItem_ = false;
  int32_t printJob_;
  faxtide::CPhonebook* phonebook_;
  bool coverChosen_ = false;
  bool somethingToSend_ = false;
  bool numberValid_ = false;
  SubmissionOutcome fill_;
  bool handedOver_ = false;
  faxtide::CHandOver handOver_;

  CPageIntro* intro_ = nullptr;
  CPageOne* one_ = nullptr;
  CPageTwo* two_ = nullptr;
  CPageThree* three_ = nullptr;
  CPageFour* four_ = nullptr;
};

}  // namespace pagewing
