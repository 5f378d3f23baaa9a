#pragma once
// One FTP conversation: the control connection, at most one data connection, and a queue
// of command groups that run strictly one command at a time. Callers ask for operations;
// the engine turns each into a group of commands that all succeed or stop at the first
// failure, and reports through its owner and its log sink.

#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/EngineTypes.h"
#include "ftp/engine/session/LogSink.h"
#include "ftp/engine/session/NameList.h"
#include "ftp/engine/session/SessionWatchdog.h"
#include "ftp/engine/session/features/ServerFeatures.h"
#include "platform/tls/TlsChannel.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/net/ClientSocket.h"

class CFtpCommand;
class CEngineSocket;
class CFolderHooks;
class CLoginPrompter;
class CCertificatePrompter;
class CRequestSet;
class CTlsMemory;

// How this login's connections are protected, and which extended data commands the server
// refused.
struct SessionSecurity {
  // What the server's connections were given to resume; data connections take from it.
  std::shared_ptr<platform::TlsSessionCache> sessions = std::make_shared<platform::TlsSessionCache>();
  bool controlProtected = false;
  // PROT P was accepted: every data connection runs TLS, resuming the control session.
  bool protectData = false;
  // The certificate the user or the trust store accepted on the control connection; data
  // connections must show the same one.
  std::string fingerprint;
  bool extendedPassiveRefused = false;
  bool extendedPortRefused = false;
  // Passive mode was refused: data connections are active for the rest of the session.
  bool passiveRefused = false;
};

class CFtpEngine {
 public:
  static constexpr int kMaxPendingGroups = 256;
  static constexpr int kGroupIdModulus = 257;

  // Makes the LIST command a refreshing request ends with; installed by whoever provides
  // listings. Requests that need a listing are refused while none is installed.
  using ListCommandMaker = std::function<std::unique_ptr<CFtpCommand>(CFtpEngine&, int32_t cookie)>;

  CFtpEngine();
  ~CFtpEngine();
  CFtpEngine(const CFtpEngine&) = delete;
  CFtpEngine& operator=(const CFtpEngine&) = delete;

  void SetLogSink(CLogSink* sink);
  void SetOwner(CEngineOwner* owner);
  void SetPrompter(CLoginPrompter* prompter);
  void SetCertificatePrompter(CCertificatePrompter* prompter);
  void SetFolderHooks(CFolderHooks* hooks);
  void SetListCommandMaker(ListCommandMaker maker);
  // The requests for sites of another protocol; the engine owns them from here on.
  void SetOtherProtocol(std::unique_ptr<CRequestSet> requests);
  // Those requests when the owner's site is one of theirs, else null (plain FTP).
  CRequestSet* OtherProtocol() const;
  // Which servers spoke TLS before (borrowed; none remembers nothing).
  void SetTlsMemory(CTlsMemory* memory) { tlsMemory_ = memory; }
  CTlsMemory* TlsMemory() const { return tlsMemory_; }

  // Requests. Each returns nonzero when work was queued and started (see StartNext).
  int OpenSite(bool withSystemQuery, bool withFolderQuery, int32_t cookie);
  int Disconnect(bool exclusive);
  int ListFolder(const std::optional<std::string>& folder, int32_t cookie);
  int ChangeFolder(const std::optional<std::string>& folder);
  int MakeFolders(const CNameList& names, const std::optional<std::string>& folder, bool refresh,
                  int32_t cookie);
  int MakeFolder(const std::string& name, bool refresh, int32_t cookie);
  int Delete(const CNameList& names, const std::optional<std::string>& folder, bool refresh,
             int32_t cookie);
  int RemoveFolders(const CNameList& names, const std::optional<std::string>& folder, bool refresh,
                    int32_t cookie);
  int SiteCommand(const std::string& text, bool multiReply, int32_t cookie);

  // Queues one group of commands (in order) of the given kind and starts the next command.
  // Refused (0, nothing queued) when the queue is full or a command is missing or broken.
  int QueueGroup(QueueKind kind, std::vector<std::unique_ptr<CFtpCommand>> commands);
  void CancelLast();
  // True when the group is gone now, false when its running command finishes later.
  bool CancelGroup(int32_t groupId);
  // Drops every socket and command without telling anyone; with recreateIdle the queue
  // starts again from an idle command.
  void Reset(bool recreateIdle);
  bool IsQueued(int typeId) const;
  bool NextIs(int typeId) const;
  int StartNext();
  void SetConnected(bool connected, const std::string& host, bool lost);
  // Stop: the running group is cancelled; a login, or a command that does not end soon
  // after, loses the connection instead, so that nothing stays waiting on a silent server.
  void Stop();
  // Closes every connection and fails the running command and every waiting group, each
  // telling its owner; `why` goes to the log and, as `kind`, to the owner.
  void EndSession(EngineNotice::Kind kind, const std::string& why);
  // Tells the owner something the window should show, beyond the log.
  void Notify(const EngineNotice& notice);
  // Held while the user is asked something: the server's silence meanwhile does not count.
  class QuestionGuard {
   public:
    explicit QuestionGuard(CFtpEngine& engine) : engine_(engine) { engine_.watchdog_.Hold(); }
    ~QuestionGuard() { engine_.watchdog_.Release(); }
    QuestionGuard(const QuestionGuard&) = delete;
    QuestionGuard& operator=(const QuestionGuard&) = delete;

   private:
    CFtpEngine& engine_;
  };
  // How long Stop waits for a cancelled command to end before it closes the connection.
  void SetStopGrace(std::chrono::milliseconds grace) { stopGrace_ = grace; }

  // Reached by commands.
  // A sign of life of the session while a command is under way (the sockets give theirs;
  // commands that reach the server otherwise give their own).
  void Touch();
  void OnCommandFinished(CFtpCommand& command);
  void ReportStatus(EngineStatus status, int flag = 0);
  // Sends one piece on the control connection; refuses a piece that carries CR, LF or NUL
  // anywhere but in a closing "\r\n".
  bool SendCommand(std::string_view text, bool log, bool setCategory);
  // The same check without sending; a refusal is written to the log as an error.
  bool CheckSendable(std::string_view text);
  void LogReply(std::string_view line);
  void LogReplyError(std::string_view line);
  // A host type the server told (greeting, or a listing that shows its kind).
  void SetHostType(HostType type);
  void ReportSystemWord(const std::string& word);
  // Forwards the start or end of a data transfer to the owner; a start resets the
  // transfer total.
  void ReportTransferEvent(const TransferEventInfo& event);

  // Reached by the engine's sockets.
  void OnSocketConnected(CEngineSocket& socket);
  void OnSocketClosed(CEngineSocket& socket);
  void OnSocketReadable(CEngineSocket& socket);
  void OnSocketSendComplete(CEngineSocket& socket);
  void OnSocketAccepted(CEngineSocket& socket);
  void OnSocketError(CEngineSocket& socket, int code, SocketPhase phase, bool shown);
  void OnSocketTlsReady(CEngineSocket& socket);
  void OnSocketTlsFailed(CEngineSocket& socket, const std::string& reason);

  // Logs the certificate the socket's TLS peer showed and decides whether to go on: the
  // control connection's through the trust checks (and the user), a data connection's by
  // being the one the control connection showed.
  bool AcceptPeerCertificate(CEngineSocket& socket);
  // Starts TLS on a new data connection when the login asked for protected data.
  void ProtectDataConnection(CEngineSocket& data);
  // Whether the next data connection is set up with EPSV / EPRT: always over IPv6, over
  // IPv4 when FEAT listed them and the server has not refused them.
  bool ControlIsIpv6() const;
  bool UseExtendedPassive() const;
  bool UseExtendedPort() const;

  // The three sockets. Replacing or deleting one that is inside its own notification is
  // safe: the engine lets go of it at once and destroys it when the notification is over.
  CEngineSocket* ControlConnection() const { return control_.get(); }
  CEngineSocket* ListeningSocket() const { return listening_.get(); }
  CEngineSocket* DataConnection() const { return data_.get(); }
  CEngineSocket& NewControlConnection();
  CEngineSocket& NewListeningSocket();
  CEngineSocket& NewDataConnection();
  void DeleteControlConnection();
  void DeleteListeningSocket();
  void DeleteDataConnection();

  CLogSink& Log() const { return *sink_; }
  CEngineOwner* Owner() const { return owner_; }
  CLoginPrompter* Prompter() const { return prompter_; }
  CCertificatePrompter* CertificatePrompter() const { return certificatePrompter_; }
  // What this login learned: the server's features and how its connections are protected.
  ServerFeatures& Features() { return features_; }
  const ServerFeatures& Features() const { return features_; }
  SessionSecurity& Security() { return security_; }
  const SessionSecurity& Security() const { return security_; }
  CFolderHooks* FolderHooks() const { return folderHooks_; }
  bool IsConnected() const { return connected_; }
  const std::optional<std::string>& CurrentFolder() const { return currentFolder_; }
  void SetCurrentFolder(std::optional<std::string> folder);
  bool IsCurrentFolder(const std::string& folder) const;
  bool HostTypeKnown() const { return hostTypeKnown_; }
  void ClearHostTypeKnown() { hostTypeKnown_ = false; }
  // The argument of the last TYPE the server accepted on this control connection; none
  // before the first, and again after a new connection.
  const std::optional<std::string>& SessionType() const { return sessionType_; }
  void SetSessionType(std::string type) { sessionType_ = std::move(type); }
  int64_t TransferTotal() const { return transferTotal_; }
  void SetTransferTotal(int64_t total) { transferTotal_ = total; }
  int PendingGroups() const { return pendingGroups_; }
  int32_t NextGroupId() const { return nextGroupId_; }
  // The running or next command, and the one that finished last.
  CFtpCommand* Current() const;
  CFtpCommand* Head() const;

 private:
  class EntryGuard;
  using Queue = std::list<std::unique_ptr<CFtpCommand>>;

  void PurgeFor(QueueKind kind);
  void DropFailedGroup(int32_t groupId, int32_t reportedCookie);
  // Fails the running command and every waiting group, starting nothing meanwhile.
  void FailEverything();
  void OnSilence();
  void OnStopOverdue(int32_t groupId);
  // Ends every waiting group as failed, each command that carries a cookie telling its
  // owner so; for the groups behind a login that failed for good.
  void FailWaitingGroups();
  bool IsGroupWaiting(int32_t groupId) const;
  CFtpCommand* RouteTarget() const;
  void Retire(std::unique_ptr<CFtpCommand> command);
  void Retire(std::unique_ptr<CEngineSocket> socket);
  void DestroyRetired();
  std::unique_ptr<CFtpCommand> MakeCwd(const std::string& folder, int32_t cookie);

  int32_t nextGroupId_ = 0;
  int pendingGroups_ = 0;
  std::optional<std::string> currentFolder_;
  std::optional<std::string> sessionType_;
  int64_t transferTotal_ = 0;
  bool connected_ = false;
  bool hostTypeKnown_ = false;
  std::unique_ptr<CEngineSocket> control_;
  std::unique_ptr<CEngineSocket> listening_;
  std::unique_ptr<CEngineSocket> data_;
  CNullLogSink nullSink_;
  CLogSink* sink_ = &nullSink_;
  CEngineOwner* owner_ = nullptr;
  CLoginPrompter* prompter_ = nullptr;
  CCertificatePrompter* certificatePrompter_ = nullptr;
  CTlsMemory* tlsMemory_ = nullptr;
  ServerFeatures features_;
  SessionSecurity security_;
  CFolderHooks* folderHooks_ = nullptr;
  ListCommandMaker listCommandMaker_;
  std::unique_ptr<CRequestSet> otherProtocol_;
  // The command that finished last (or the idle one), then the waiting ones: the front of
  // waiting_ is the current command.
  std::unique_ptr<CFtpCommand> head_;
  Queue waiting_;
  std::vector<std::unique_ptr<CFtpCommand>> retiredCommands_;
  std::vector<std::unique_ptr<CEngineSocket>> retiredSockets_;
  int entryDepth_ = 0;
  bool purging_ = false;
  CSessionWatchdog watchdog_{[this] { OnSilence(); }};
  std::chrono::milliseconds stopGrace_{3000};
  platform::Timer stopTimer_{[this] { OnStopOverdue(stoppedGroup_); }};
  int32_t stoppedGroup_ = -1;
};
