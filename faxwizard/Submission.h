#pragma once
// Writing a finished wizard into the fax program's send-fax object, in the order the fax
// program expects. The pages hand over what they hold as a plain record.

#include <cstdint>
#include <string>
#include <vector>

#include "faxhost/automation/Dispatch.h"
#include "faxhost/phonebook/Phonebook.h"

namespace pagewing {

struct SubmissionInput {
  // Subject and cover page
  bool pageTwoShown = false;
  std::string subject;
  bool coverChecked = false;
  int coverIndex = 0;
  std::vector<std::string> coverPageList;
  std::string message;
  // Attachments and delivery
  bool pageThreeShown = false;
  bool printItem = false;
  std::vector<std::string> fileLines;  // line 0 is the print item when there is one
  int deliveryMode = 0;
  uint16_t packedDate = 0, packedTime = 0;
  // Recipients
  int kind = 0;
  faxtide::CEntryIdList pickedEntries;  // for a phonebook pick, in the grid's order
  std::string to;
  std::string numberText;  // a typed recipient's number as handed over
  // Preview
  bool pageFourShown = false;
  bool preview = false;
};

struct SubmissionOutcome {
  bool fillFailed = false;         // a call failed: the job must not be sent
  bool recipientsRefused = false;  // the fax program stopped taking picked recipients
  int recipientsAdded = 0;
};

SubmissionOutcome FillSendFaxObject(const SubmissionInput& input, faxtide::CDispatchDriver& fax,
                                    faxtide::CPhonebook* phonebook);

}  // namespace pagewing
