#pragma once
// The attachments and the delivery time.

#include <cstdint>
#include <string>
#include <vector>

#include "faxwizard/FaxPage.h"

class QListWidget;
class QPushButton;

namespace pagewing {

class CPageThree : public CFaxPage {
 public:
  CPageThree();

  bool Shown() const { return IsSetUp(); }
  bool OnNextPressed() override;

  int LineCount() const;
  std::vector<std::string> Lines() const;
  int DeliveryMode() const { return deliveryMode_; }
  uint16_t PackedDate() const { return packedDate_; }
  uint16_t PackedTime() const { return packedTime_; }
  const std::string& DateText() const { return dateText_; }
  const std::string& TimeText() const { return timeText_; }

  // The first attached file (the print item aside) that is gone or cannot be read, or -1.
  int MissingAttachment() const;
  // Logs it, selects its line and tells the user which file it is.
  void ReportMissingAttachment(int line);
  // A scheduled time that has passed since it was chosen, and telling the user so.
  bool SchedulePassed() const;
  void ReportSchedulePassed();

  void OnAddFile();
  void OnRemove();
  void OnDelivery();

  QListWidget* List() const { return list_; }
  QPushButton* AddButton() const { return add_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* DeliveryButton() const { return delivery_; }

 protected:
  void OnSetUp() override;

 private:
  void OnSelectionChanged();

  int deliveryMode_ = 0;
  uint16_t packedDate_ = 0, packedTime_ = 0;
  std::string dateText_, timeText_;
  QListWidget* list_;
  QPushButton *add_, *remove_, *delivery_;
};

}  // namespace pagewing
