#pragma once
// What the main frame does when a transfer tells it that a file transfer ended: tell the
// user, list the file in the transfer history, and open a clean download when the user
// asked for that.

#include "framework/history/TransferNotice.h"

#include <string>

class CCompletionNotifier;

// The transfer history as the receiver sees it.
class CTransferHistory {
 public:
  virtual ~CTransferHistory() = default;
  virtual void AddEntry(const std::string& path, CheckResult checkResult, bool succeeded) = 0;
};

// Opens a local file with the desktop's handler for its type.
class CShellOpener {
 public:
  virtual ~CShellOpener() = default;
  virtual bool OpenWithShell(const std::string& path) = 0;
};

class CTransferReceiver {
 public:
  CTransferReceiver(CCompletionNotifier& notifier, CShellOpener& opener,
                    CTransferHistory& history)
      : notifier_(notifier), opener_(opener), history_(history) {}

  void Receive(const TransferNotice& notice);
  void OnTransferFinished(const std::string& path, bool download, bool noLaunch,
                          CheckResult checkResult, bool last);
  void OnTransferFailed(const std::string& path, bool last);

 private:
  void ShowInHistory(const std::string& path, CheckResult checkResult, bool succeeded);

  CCompletionNotifier& notifier_;
  CShellOpener& opener_;
  CTransferHistory& history_;
};
