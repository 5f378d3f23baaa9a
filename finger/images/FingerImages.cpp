#include "finger/images/FingerImages.h"

namespace finger {

QIcon FingerIcon() { return QIcon(QStringLiteral(":/finger/finger.svg")); }

QPixmap WizardPicture(const QSize& size) {
  return QIcon(QStringLiteral(":/finger/wizard.svg")).pixmap(size);
}

}  // namespace finger
