/*
 * Holds the summary texts the sheet supplies beside the labels that show them, and the preview box
 * that the sheet reads on Finish.
 */
#pragma once
// The closing summary and the preview choice.

#include <array>
#include <string>

#include "faxwizard/FaxPage.h"

class QCheckBox;
class QLabel;

namespace pagewing {

class CPageFour : public CFaxPage {
 public:
  // The values index summary_ and values_, so their order must match the rows the constructor
  // builds.
  enum SummaryLine { kTo, kNumber, kSubject, kDeliveryTime, kAttachments };

  CPageFour();
  bool Shown() const { return IsSetUp(); }
  bool OnSetActive() override;

  // Changes only the stored texts; OnSetActive copies them into the labels.
  void SetSummary(std::array<std::string, 5> texts) { summary_ = std::move(texts); }
  const std::string& Summary(SummaryLine line) const { return summary_[line]; }
  bool Preview() const;
  QCheckBox* PreviewBox() const { return preview_; }
  QLabel* SummaryLabel(SummaryLine line) const { return values_[line]; }
  QLabel* FinishHint() const { return finishHint_; }

 private:
  std::array<std::string, 5> summary_;
  std::array<QLabel*, 5> values_;
  QLabel* finishHint_;
  QCheckBox* preview_;
};

}  // namespace pagewing
