#include "framework/notify/QtNotificationWindow.h"

#include <QApplication>
#include <QWidget>

void CQtNotificationWindow::Restore() {
  if (window_ == nullptr) return;
  if (window_->isMinimized()) window_->showNormal();
  window_->show();
  window_->raise();
  window_->activateWindow();
}

bool CQtNotificationWindow::IsForeground() const {
  return window_ != nullptr && window_->isActiveWindow();
}

void CQtNotificationWindow::Flash(bool on) {
  // The window manager draws the highlight itself; asking for attention at each "on" step
  // keeps it lit until the user comes back.
  if (on && window_ != nullptr) QApplication::alert(window_, 0);
}
