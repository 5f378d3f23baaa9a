#pragma once
// What the explorer window does when one of its transfers ends: the transfer history
// (made when the first file arrives), the completion sounds, and restoring or flashing the
// window, all as the shared notification settings say.

#include "framework/history/QtHistoryServices.h"
#include "framework/history/SummaryWnd.h"
#include "framework/history/TransferReceiver.h"
#include "framework/notify/CompletionNotifier.h"
#include "framework/notify/QtNotificationWindow.h"

#include <memory>

class CTransferNotices {
 public:
  explicit CTransferNotices(QWidget* mainWindow);
  ~CTransferNotices();

  CTransferReceiver& Receiver() { return receiver_; }
  CLazySummaryHistory& History() { return history_; }

 private:
  std::unique_ptr<platform::SoundPlayer> player_;
  CQtNotificationWindow window_;
  CCompletionNotifier notifier_;
  CDesktopShellOpener opener_;
  CQtHistoryPrompter prompter_;
  CLazySummaryHistory history_;
  CTransferReceiver receiver_;
};
