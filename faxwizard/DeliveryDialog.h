#pragma once
// When the fax goes: now, at a scheduled date and time, off-peak, or held in the outbox.

#include <cstdint>
#include <string>

#include "faxhost/ui/HelpDialog.h"

class QRadioButton;

namespace faxtide {
class CDateControl;
class CTimeControl;
}  // namespace faxtide

namespace pagewing {

class CDeliveryDialog : public faxtide::CHelpDialog {
 public:
  // Without `canHold` the fax program sends every fax, and "Hold in the Outbox" is not
  // offered.
  CDeliveryDialog(QWidget* parent, int option, uint16_t packedDate, uint16_t packedTime,
                  bool canHold = true);

  int Option() const { return option_; }
  uint16_t PackedDate() const { return packedDate_; }
  uint16_t PackedTime() const { return packedTime_; }
  const std::string& DateText() const { return dateText_; }
  const std::string& TimeText() const { return timeText_; }

  QRadioButton* OptionButton(int option) const { return options_[option]; }
  faxtide::CTimeControl* TimeControl() const { return time_; }
  faxtide::CDateControl* DateControl() const { return date_; }

  void done(int result) override;

 private:
  void Choose(int option);
  void ReadBack();
  // With "Schedule:" chosen: whether the time and the date were read and lie ahead; if
  // not, says so.
  bool ScheduleReadable();
  bool ScheduleAhead();

  int option_;
  uint16_t packedDate_, packedTime_;
  std::string dateText_, timeText_;
  QRadioButton* options_[4];
  faxtide::CTimeControl* time_;
  faxtide::CDateControl* date_;
};

}  // namespace pagewing
