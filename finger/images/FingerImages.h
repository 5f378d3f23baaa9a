#pragma once
// The finger program's pictures, by their names in the suite's image tree.

#include <QIcon>
#include <QPixmap>

#include <string_view>

namespace finger {

constexpr std::string_view kIconImage = "finger/icon";
constexpr std::string_view kWizardImage = "finger/wizard";

QIcon FingerIcon();
// The picture at the left of every wizard page, drawn at `size`.
QPixmap WizardPicture(const QSize& size);

}  // namespace finger
