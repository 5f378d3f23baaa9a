/*
 * Counts Cancel presses so that the first requests an abort and a later one can reset the session.
 * The count is also the abort flag that AbortRequested reads.
 */
#include "ftp/app/transferui/SiteTransferDialog.h"

CSiteTransferDialog::CSiteTransferDialog(QWidget* parent, const CTransferClock& clock,
                                         CSessionCancelPrompter& prompter,
                                         std::function<void()> resetSession)
    : CTransferDialog(parent, tr("Receiving"), true, clock),
      prompter_(prompter),
      resetSession_(std::move(resetSession)) {}

void CSiteTransferDialog::EndOfCommand() {
  cancelCount_ = 0;
  hide();
  SetDone(0);
}

void CSiteTransferDialog::CancelPressed() {
  if (cancelCount_ != 0) {
    if (prompter_.AskCancelSession(this)) {
      // Raised before the reset, so AbortRequested is already true while resetSession_ runs.
      cancelCount_ += 2;
      resetSession_();
      return;
    }
  } else {
    SetNormalTitle(tr("Attempting to abort transfer..."));
  }
  cancelCount_ += 2;
}
