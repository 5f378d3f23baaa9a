#pragma once
// The texts of the closing summary page.

#include <cstdint>
#include <string>

namespace pagewing {

enum DeliveryOption { kSendNow = 0, kScheduled = 1, kOffPeak = 2, kHoldInOutbox = 3 };

std::string DeliverySummary(int mode, uint16_t packedDate, uint16_t packedTime,
                            const std::string& dateText, const std::string& timeText);
// `lines` counts the attachment list, the print item's line included.
std::string AttachmentSummary(bool printItem, int lines);

}  // namespace pagewing
