#pragma once
// The desktop's side of the transfer history: opening files with their handler, and the
// history window's questions as message boxes.

#include "framework/history/SummaryWnd.h"
#include "framework/history/TransferReceiver.h"

class CDesktopShellOpener final : public CShellOpener {
 public:
  bool OpenWithShell(const std::string& path) override;
};

class CQtHistoryPrompter final : public CHistoryPrompter {
 public:
  bool ConfirmMoveToTrash(QWidget* parent, int count) override;
  void ShowError(QWidget* parent, const std::string& text) override;
};
