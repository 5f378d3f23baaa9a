#pragma once
// The progress dialog of the transfers a user starts in the explorer window. The first
// Cancel aborts the file that is moving; a second one during the same file offers to end
// the whole session, since the connection may be stuck.

#include "ftp/app/transferui/TransferDialog.h"

#include <functional>

class CSessionCancelPrompter {
 public:
  virtual ~CSessionCancelPrompter() = default;
  // "Cancel again": true ends the session.
  virtual bool AskCancelSession(QWidget* parent) = 0;
};

class CSiteTransferDialog final : public CTransferDialog {
 public:
  CSiteTransferDialog(QWidget* parent, const CTransferClock& clock,
                      CSessionCancelPrompter& prompter, std::function<void()> resetSession);

  // Every transfer event starts the count of Cancel presses afresh.
  void TransferEventSeen() { cancelCount_ = 0; }
  // The engine's question after each chunk: abort the file?
  bool AbortRequested() const { return cancelCount_ != 0; }
  // The command's transfers are over.
  void EndOfCommand();
  int CancelCount() const { return cancelCount_; }

 protected:
  void CancelPressed() override;

 private:
  CSessionCancelPrompter& prompter_;
  std::function<void()> resetSession_;
  int cancelCount_ = 0;
};
