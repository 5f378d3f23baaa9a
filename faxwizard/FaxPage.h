#pragma once
// What every page of the wizard shares: its sheet and its picture.

#include "faxhost/ui/WizardBases.h"

namespace pagewing {

class CFxWizSheet;

class CFaxPage : public faxtide::CWizardPageBase {
 public:
  using CWizardPageBase::CWizardPageBase;
  CFxWizSheet* FaxSheet() const;

 protected:
  QPixmap LoadBitmap(int bitmapId) const override;
};

// The wizard's pictures: 26822 for the working pages, 26821 for the last one.
QPixmap PagePicture(int bitmapId);

}  // namespace pagewing
