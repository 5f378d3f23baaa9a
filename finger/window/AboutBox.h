#pragma once
// The About box of the finger program: its icon, name and version, the build stamp and the
// suite's picture.

#include <memory>

class QDialog;
class QWidget;

namespace finger {

std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent);
// Shows it modally.
void ShowAboutBox(QWidget* parent);

}  // namespace finger
