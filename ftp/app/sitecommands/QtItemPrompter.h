#pragma once
// The window's answers to the commands on remote items and to the site's transfers: the
// dialogs as modal windows over the main window, the virus and viewer warnings as message
// boxes that do not wait, and the questions of a transfer (overwrite, save as).

#include "ftp/app/sitecommands/ItemPrompter.h"
#include "ftp/app/sitecommands/SiteTransferReports.h"
#include "ftp/app/transferui/SiteTransferDialog.h"
#include "ftp/engine/transfer/TransferPrompter.h"

#include <QPointer>
#include <QWidget>

class CQtItemPrompter final : public CItemPrompter, public CTransferReportPrompter, public CSessionCancelPrompter {
 public:
  explicit CQtItemPrompter(QWidget* parent) : parent_(parent) {}

  bool AskYesNo(const std::string& question) override;
  std::optional<std::string> AskFolderName(const std::string& caption, const std::string& prompt,
                                           const std::vector<std::string>& recent) override;
  std::optional<std::string> AskSystemCommand(const std::vector<std::string>& recent) override;
  std::vector<std::string> AskFilesToSend(const std::string& caption) override;
  void ShowProperties(const PropertiesRequest& request) override;
  void ShowWarning(const std::string& text) override;
  ConflictDecision AskConflict(const std::string& localPath, int64_t localSize, int64_t remoteSize,
                               bool canResume) override;
  void ShowWarning(const std::string& caption, const std::string& text) override;
  bool AskCancelSession(QWidget* parent) override;

 private:
  QPointer<QWidget> parent_;
};

class CQtTransferPrompter final : public CTransferPrompter {
 public:
  explicit CQtTransferPrompter(QWidget* parent) : parent_(parent) {}
  bool AskYesNo(const std::string& text, bool yesIsDefault) override;
  std::optional<std::string> AskSaveAs(const std::string& proposedName, const std::string& folder) override;
  void ShowMessage(const std::string& text) override;

 private:
  QPointer<QWidget> parent_;
};
