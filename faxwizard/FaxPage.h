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
  QPixmap LoadBitmap(int bitmapId, QSize size) const override;
};

// The wizard's pictures: 26822 for the working pages, 26821 for the last one; the sky
// fills `size`, the sheet of paper and its mark stay in the middle.
QPixmap PagePicture(int bitmapId, QSize size);

}  // namespace pagewing
