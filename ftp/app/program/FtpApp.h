#pragma once
// CFtpApp: the ftp program. It supplies the shared start-up its tool bars and its start
// (the document, the explorer window with its views and log, the site named on the
// command line), and ties the window's commands together: every command goes through one
// chain — the enabling rule, the frame, the focused view, the document, the application —
// whose first link answers for its state from a snapshot of the program.

#include "framework/app/BaseApp.h"
#include "framework/command/CommandRouter.h"
#include "framework/filedialog/FileNamePrompt.h"
#include "framework/frame/WindowPlacement.h"
#include "framework/prompt/QtSocketErrorPrompter.h"
#include "ftp/app/commands/CommandEnabling.h"
#include "ftp/app/document/FtpDoc.h"
#include "ftp/app/loginprompt/QtLoginPrompter.h"
#include "ftp/app/mapfile/MapFileRequest.h"
#include "ftp/app/program/QtDocPrompter.h"
#include "ftp/app/program/RecentFiles.h"
#include "ftp/app/tlsprompt/QtCertificatePrompter.h"

#include <memory>
#include <optional>
#include <string>

class CDragDrop;
class CItemCommands;
class CMainFrame;
class CQtItemPrompter;
class CQtTransferPrompter;
class CSettingTextViewer;
class CTextWindowOpener;
class CSiteTransferDialog;
class CSiteTransferReports;
class CSteadyTransferClock;
class DLView;
class FLView;
class MainCommLog;
class CFolderViewsListener;
class CLogRefreshListener;
class CTransferNoticeListener;
class CProgramTransfers;
class CWindowMessages;

class CFtpApp final : public CBaseApp, public CCommandTarget {
 public:
  CFtpApp();
  ~CFtpApp() override;

  // CBaseApp hooks.
  void GetToolbarInfo(int& toolbarResource, std::vector<int>& commands) const override;
  void AddDefaultToolbars() override;
  // -MapFile:<pid>:<number>: another program's request for files.
  void OnUnknownSwitch(const std::string& word) override;
  bool StartProgram() override;
  bool HasMainWindow() const override;
  bool MainWindowVisible() const override;
  void RepaintMainWindow() override;
  void ShowTip() override;
  // The desktop entry, the site file type and the ftp: scheme, refreshed at every start.
  void RegisterServer(const std::string& name) override;
  void UnregisterServer() override;

  // The application's own commands.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int, CommandUi&) override { return false; }

  // Puts another prompter in the place of the message boxes (tests answer the questions).
  void SetDocPrompter(CFtpDocPrompter* prompter);

  // The program's state for the enabling rule.
  ftpcmd::FtpCommandState Snapshot() const;
  CCommandSink& Commands() { return router_; }
  CFtpDoc* Document() const { return doc_.get(); }
  CMainFrame* Frame() const { return frame_.get(); }
  DLView* TreeView() const { return tree_; }
  FLView* ListView() const { return list_; }
  MainCommLog* Log() const { return log_; }
  CItemCommands* ItemCommands() const { return itemCommands_.get(); }
  CSiteTransferReports* TransferReports() const { return reports_.get(); }
  CSiteTransferDialog* TransferDialog() const { return transferDialog_; }
  CDragDrop* DragDrop() const { return dragDrop_.get(); }

 private:
  class DocumentCommands;
  class LogCommands;
  class DocumentEvents;
  class ViewEvents;
  class ItemTarget;

  bool CreateMainWindow(bool startHidden);
  void CreateItemCommands();
  bool CanCloseMainWindow();
  void DeleteTreeFolder(NodeId folder);
  void UpOneLevel();
  bool StartRequestedTransfers();
  void EndWithTransfers();
  // After the appearance options were stored: every log here and in the other running ftp
  // programs takes them.
  void RefreshLogs();
  bool StartsHidden() const;
  void OpenSiteFromPrompt();
  void OpenRecentFile(int index);
  void ShowAbout();
  void ShowOptions();
  void SendSite();

  CRecentFileList recent_{4};
  std::unique_ptr<CFtpDoc> doc_;
  // The windows go before the document they show.
  std::unique_ptr<CMainFrame> frame_;
  DLView* tree_ = nullptr;
  FLView* list_ = nullptr;
  MainCommLog* log_ = nullptr;
  std::unique_ptr<CFolderViewsListener> viewsListener_;
  std::unique_ptr<ViewEvents> viewEvents_;
  std::unique_ptr<DocumentEvents> documentEvents_;
  std::unique_ptr<DocumentCommands> documentCommands_;
  std::unique_ptr<LogCommands> logCommands_;
  std::unique_ptr<ftpcmd::CCommandRules> rules_;
  // The item commands and the site's transfer reports; they go before the window.
  std::unique_ptr<CSteadyTransferClock> clock_;
  CSiteTransferDialog* transferDialog_ = nullptr;  // a child of the window
  std::unique_ptr<CQtItemPrompter> itemPrompter_;
  std::unique_ptr<CQtTransferPrompter> transferPrompter_;
  std::unique_ptr<CTextWindowOpener> textWindows_;
  std::unique_ptr<CSettingTextViewer> viewer_;
  std::unique_ptr<CItemCommands> itemCommands_;
  std::unique_ptr<CSiteTransferReports> reports_;
  // Drags, drops, Copy and Paste; the reports hear of the site's transfers through it.
  std::unique_ptr<CDragDrop> dragDrop_;
  std::unique_ptr<ItemTarget> itemTarget_;
  CCommandRouter router_;
  std::unique_ptr<CQtFileNamePrompter> files_;
  std::unique_ptr<CQtFtpDocPrompter> docPrompter_;
  CQtLoginPrompter loginPrompter_;
  CQtSocketErrorPrompter socketPrompter_;
  CQtCertificatePrompter certificatePrompter_;
  // Looked up once: the Send command is there or not for the whole run.
  bool mailAvailable_ = false;
  std::optional<mapfile::SwitchNumbers> mapFile_;
  std::unique_ptr<CWindowMessages> messages_;
  std::unique_ptr<CLogRefreshListener> logRefresh_;
  std::unique_ptr<CTransferNoticeListener> noticeListener_;
  std::unique_ptr<CProgramTransfers> transfers_;
};
