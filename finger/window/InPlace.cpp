/*
 * Passes the keyboard focus on to the output window and, without a layout, gives it the view's
 * full rectangle at each resize.
 */
#include "finger/window/InPlace.h"

#include "finger/output/ScrollWnd.h"

namespace finger {

CInPlace::CInPlace(QWidget* parent) : QWidget(parent), output_(new CScrollWnd(this)) {
  output_->setObjectName(QStringLiteral("InPlaceActivator"));
  output_->setAccessibleName(tr("Finger answer"));
  setFocusProxy(output_);
}

void CInPlace::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  output_->setGeometry(rect());
}

}  // namespace finger
