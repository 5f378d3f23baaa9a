#pragma once
// The notifications' view of a Qt main window.

#include "framework/notify/CompletionNotifier.h"

#include <QPointer>

class QWidget;

class CQtNotificationWindow final : public CNotificationWindow {
 public:
  explicit CQtNotificationWindow(QWidget* window) : window_(window) {}

  void Restore() override;
  bool IsForeground() const override;
  void Flash(bool on) override;

 private:
  QPointer<QWidget> window_;
};
