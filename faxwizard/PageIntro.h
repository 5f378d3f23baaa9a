#pragma once
// The wizard's first page: what it does, and the box that turns it off.

#include "faxwizard/FaxPage.h"

class QCheckBox;
class QLabel;

namespace pagewing {

class CPageIntro : public CFaxPage {
 public:
  CPageIntro();
  QCheckBox* DontShowBox() const { return box_; }

 protected:
  void OnSetUp() override;

 private:
  void OnBoxClicked(bool checked);
  QLabel* note_;
  QCheckBox* box_;
};

}  // namespace pagewing
