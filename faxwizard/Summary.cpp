/*
 * Builds the delivery and attachment texts of the summary from values handed in, keeping no state.
 */
#include "faxwizard/Summary.h"

#include "faxwizard/WizardTexts.h"

namespace pagewing {

std::string DeliverySummary(int mode, uint16_t packedDate, uint16_t packedTime,
                            const std::string& dateText, const std::string& timeText) {
  switch (mode) {
    case kScheduled:
      if (packedDate == 0 || packedTime == 0) return text::kNow;
      return timeText + text::kOn + dateText;
    case kOffPeak: return text::kOffPeak;
    case kHoldInOutbox: return text::kHoldInOutbox;
    default: return text::kNow;
  }
}

std::string AttachmentSummary(bool printItem, int lines) {
  std::string out = printItem ? text::kItemToPrint : "";
  // The print item is named, not counted: with it, 3 lines give "Item to print + 2"; without it, 2
  // lines give "2" and none gives an empty text.
  int files = printItem ? lines - 1 : lines;
  if (files > 0) out += (printItem ? " + " : "") + std::to_string(files);
  return out;
}

}  // namespace pagewing
