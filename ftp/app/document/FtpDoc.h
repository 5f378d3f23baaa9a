#pragma once
// CFtpDoc: one open FTP site. It holds the site record, owns the engine and the folder
// model, answers every engine report, reconnects after losses during login, and reads and
// writes the site file with its cached folder tree. Plain C++ on the event loop: the frame
// and views attach through CFtpDocListener, the folder model's listener and the prompter.

#include "framework/document/BaseDoc.h"
#include "ftp/app/address/FtpAddress.h"
#include "ftp/app/document/FtpDocPorts.h"
#include "ftp/app/model/FolderModel.h"
#include "ftp/app/model/LoopOneShotTimer.h"
#include "ftp/engine/security/TlsMemory.h"
#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/site/SiteSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class CPasswordProtector;
}

// The description a site without one gets: the first label of the host, or the second
// when the first is "ftp", with its first letter in upper case; at most 255 bytes.
std::string DescriptionFromHost(std::string_view host);

class CFtpDoc final : public COleBaseDoc, public CEngineOwner {
 public:
  // The password protector defaults to the user's (Secret Service or key file).
  CFtpDoc();
  explicit CFtpDoc(platform::CPasswordProtector& protector);
  ~CFtpDoc() override;

  // ---- Attaching windows ----
  void SetFtpListener(CFtpDocListener* listener);
  void SetPrompter(CFtpDocPrompter* prompter);
  // The session log pane (MainCommLog) or any other sink; none drops the log.
  void SetLogSink(CLogSink* sink);
  CLogSink* LogSink() const { return logSink_; }
  void SetLoginPrompter(CLoginPrompter* prompter) { engine_->SetPrompter(prompter); }
  void SetTransferObserver(CSiteTransferObserver* observer) { transferObserver_ = observer; }
  void SetTransferWindowHost(CTransferWindowHost* host) { transferWindows_ = host; }
  // The views follow the folder model through this; the document keeps the model's own
  // listener slot to learn of listings that modify the site file.
  void SetModelListener(CFolderModelListener* listener) { modelListener_ = listener; }
  CFolderModel& Model() { return *model_; }
  const CFolderModel& Model() const { return *model_; }
  CFtpEngine& Engine() { return *engine_; }
  // The frame shows or hides the main window; the first showing starts the session.
  void SetMainWindowVisible(bool visible);
  bool MainWindowVisible() const { return mainWindowVisible_; }
  // Without a shown folder tree the site file keeps an empty one.
  void SetFolderTreeShown(bool shown) { folderTreeShown_ = shown; }
  // The frame's active view among the document's views, for the status alternatives.
  void SetActiveViewIndex(int index) { activeView_ = index; }
  // Set while the user drags items out of the file list.
  void SetDragInProgress(bool dragging) { dragging_ = dragging; }
  bool DragInProgress() const { return dragging_; }
  // Set while the running transfer gives no finished-file notices: files fetched as the
  // data of a drag or a Copy, and files sent from a drop or a Paste.
  void SetTransferNoticesHeld(bool held) { noticesHeld_ = held; }
  bool TransferNoticesHeld() const { return noticesHeld_; }

  // ---- The site ----
  const SiteSettings& Site() const { return site_; }
  // The engine's cookie for a context taken from the model's pools, and back.
  int32_t CookieFor(const RequestContext* context);
  RequestContext* ContextFor(int32_t cookie);
  // A cookie for a command whose outcome the caller waits for: `done` runs once with the
  // command's failure flag when it ends. A reset of the session drops it uncalled.
  int32_t CookieForOutcome(std::function<void(bool failed)> done);
  // The request that was to carry `cookie` was refused.
  void DropOutcome(int32_t cookie) { outcomes_.erase(cookie); }

  // ---- Commands ----
  // New (57600): asks for a site, then the save check, then takes it.
  bool NewSite();
  // Takes a site defined by the New FTP Site dialog or the wizard (after the save check).
  bool DefineSite(const SiteSettings& site);
  // Close (57602): the save check, then the reset.
  bool CloseSite();
  // Properties (57698): takes the edited record; asks to reconnect when a value that
  // identifies the login changed.
  void ApplyProperties(const SiteSettings& edited);
  // The Options sheet changed the record in place: the folder model takes the new values.
  void OptionsEdited() { SyncModelOptions(); }
  // Stop (57712).
  bool CanStop() const { return engine_->Current() != nullptr; }
  void Stop();
  // Open: the save check, then the file (a site, a shortcut, or either in a compound file).
  bool OpenSiteFile(const std::string& path);
  // Opens a site, folder or single file from an ftp:// address (or a bare host name); a host
  // without stored security options gets those of a new site.
  bool OpenFromAddress(std::string_view address, const std::optional<std::string>& downloadFolder = std::nullopt);
  // Connect (clearing the views or not) and reset (returning the settings to their
  // defaults or not).
  void Connect(bool clearViews);
  void ResetSession(bool resetSettings);
  // The can-close check of the main window.
  bool CanCloseFrame();
  bool HasPendingTransfers() const;
  // The process-wide flag that the last request for a site ended with one.
  static bool SiteChosen() { return siteChosen_; }

  // ---- COleBaseDoc hooks ----
  void StartSession() override;
  void StopSession() override;
  bool AskForSite() override;
  bool IsOpen() const override { return site_.IsSiteOpen(); }
  std::string GetDisplayName() const override { return site_.hostName; }
  std::string GetAddress() const override;
  std::string GetHostName() const override { return site_.hostName; }
  int GetStateIndex() const override { return activeView_ < 0 ? 0 : activeView_; }

  // ---- CEngineOwner ----
  void Status(EngineStatus code, int flag) override;
  EngineStatus CurrentStatus() const override { return currentStatus_; }
  void FolderChanged(const std::string& folder, bool changePending) override;
  void LinkIsNotFolder(const std::string& name) override;
  void ConnectionChanged(int state, const std::string& host) override;
  void TransferEvent(const TransferEventInfo& event) override;
  int TransferProgress(int64_t expectedSize, int64_t bytesSoFar, int32_t cookie, std::string_view localName,
                       std::string_view remoteName) override;
  void FileDone(std::string_view localName, bool retrieved, bool last, bool noPrompts, bool imageShown) override;
  void SetHostType(HostType type) override;
  void HostTypeFromSystem(const std::string& word) override;
  void ListingData(const char* data, size_t length, int flags, int32_t cookie) override;
  void CommandDone(bool failed, int32_t cookie) override;
  void ConnectionLost(const std::string& host) override;
  SiteSettings* GetSite() override { return &site_; }
  void SessionNotice(const EngineNotice& notice) override;

 protected:
  bool WriteDocument(std::string& out) override;
  DocumentLoad ReadDocument(std::string_view bytes) override;

 private:
  class EnginePort;
  class ModelEvents;
  class FolderHooks;

  void MakeParser();
  void SyncModelOptions();
  void Notices(const std::vector<std::string>& notices);
  SiteSettings FreshSite();
  // What the New FTP Site dialog and the wizard start from: a fresh site with the security
  // defaults of a new site.
  SiteSettings FreshNewSite();
  // `newSite`: typed or named on the command line, rather than a shortcut file's address.
  bool OpenAddress(std::string_view address, const std::optional<std::string>& downloadFolder, bool newSite);
  void TakeSite(const SiteSettings& site);
  void StartConnection(bool clearViews, bool keepRetryCount);
  // Runs `call` from the event loop, unless the document is gone by then.
  void Later(std::function<void()> call);
  bool RetrieveSingleFile(const ftp::AddressOpenPlan& plan);
  CFtpDocListener* FtpListener() const { return ftpListener_; }

  platform::CPasswordProtector& protector_;
  CStoredTlsMemory tlsMemory_;
  SiteSettings site_;
  std::unique_ptr<EnginePort> enginePort_;
  std::unique_ptr<ModelEvents> modelEvents_;
  std::unique_ptr<FolderHooks> folderHooks_;
  std::unique_ptr<CFolderPrompter> folderPrompter_;
  CLoopOneShotTimer selectionTimer_;
  std::unique_ptr<CFolderModel> model_;
  std::unique_ptr<CFtpEngine> engine_;
  // Cookie n stands for cookieContexts_[n - 1]; the pools' contexts never move.
  std::vector<const RequestContext*> cookieContexts_;
  // Outcome cookies count up from kFirstOutcomeCookie, far above the contexts' numbers.
  static constexpr int32_t kFirstOutcomeCookie = 1 << 24;
  std::map<int32_t, std::function<void(bool failed)>> outcomes_;
  int32_t nextOutcomeCookie_ = kFirstOutcomeCookie;

  CFtpDocListener* ftpListener_ = nullptr;
  CFtpDocPrompter* prompter_ = nullptr;
  CFolderModelListener* modelListener_ = nullptr;
  CSiteTransferObserver* transferObserver_ = nullptr;
  CTransferWindowHost* transferWindows_ = nullptr;
  CLogSink* logSink_ = nullptr;

  EngineStatus currentStatus_ = EngineStatus::Disconnected;
  int retries_ = 0;
  int activeView_ = 0;
  bool mainWindowVisible_ = false;
  bool folderTreeShown_ = true;
  bool dragging_ = false;
  bool noticesHeld_ = false;
  bool fileTransferStarted_ = false;  // in this connection
  // The engine's notices since the last box: one box says them all.
  std::vector<std::string> pendingNotices_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  static bool siteChosen_;
};
