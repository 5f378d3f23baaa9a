/*
 * Fetches the program's icon and wizard picture from the suite's shared images.
 */
#include "finger/images/FingerImages.h"

#include "resources/images/SuiteImages.h"

namespace finger {

QIcon FingerIcon() { return SuiteImage(kIconImage); }

QPixmap WizardPicture(const QSize& size) { return SuitePixmap(kWizardImage, size); }

}  // namespace finger
