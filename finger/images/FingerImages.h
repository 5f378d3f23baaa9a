#pragma once
// The finger program's pictures.

#include <QIcon>
#include <QPixmap>

namespace finger {

QIcon FingerIcon();
// The picture at the left of every wizard page, drawn at `size`.
QPixmap WizardPicture(const QSize& size);

}  // namespace finger
