#pragma once
// The questions of a transfer window's retrieve as the user sees them: whether to replace
// a file, where to save one, and what went wrong.

#include "ftp/engine/transfer/TransferPrompter.h"

#include <functional>

class QWidget;

class CQtTransferPrompter final : public CTransferPrompter {
 public:
  // `saveAsRequested` tells whether the program that asked for the files wants each
  // local name asked for.
  CQtTransferPrompter(QWidget* parent, std::function<bool()> saveAsRequested)
      : parent_(parent), saveAsRequested_(std::move(saveAsRequested)) {}

  bool AskYesNo(const std::string& text, bool yesIsDefault) override;
  std::optional<std::string> AskSaveAs(const std::string& proposedName, const std::string& folder) override;
  void ShowMessage(const std::string& text) override;
  bool SaveAsRequested() const override { return saveAsRequested_ && saveAsRequested_(); }

 private:
  QWidget* parent_;
  std::function<bool()> saveAsRequested_;
};
