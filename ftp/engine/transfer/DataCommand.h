#pragma once
// The base of the commands that move data over a second connection (LIST, RETR, STOR).
// It sets the data connection up, actively (we listen and send PORT) or passively (PASV:
// we connect to the port the server names, always on the control connection's peer),
// sends TYPE when the command needs one, hands over to the derived command once the
// connection is up, and owns the abort sequence.
//
// Reading and sending never nest the event loop: a handler moves blocks until the socket
// would block or a few milliseconds have passed, then returns to the loop.

#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/session/EngineOwner.h"
#include "ftp/engine/session/FtpCommand.h"
#include "ftp/engine/transfer/ProgressPacer.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

enum class DataStage : int {
  Nothing = 0,       // nothing sent yet
  PortSent = 1,
  PasvSent = 2,
  AborSent = 3,
  TypeSent = 4,
  TransferSent = 5,  // LIST, RETR or STOR
};

class CDataCommand : public CFtpCommand {
 public:
  ~CDataCommand() override;

  int TypeId() const override { return kTypeIdData; }
  void Start() override;
  void OnReply(int code, std::string_view line) final;
  void Finish(CommandState result) override;
  bool Cancel() override;
  void Abandon() override;
  void OnAccepted(CEngineSocket& socket) override;
  void OnConnected(CEngineSocket& socket) override;
  void OnClosed(CEngineSocket& socket) override;
  void OnReadable(CEngineSocket& socket) override;
  void OnSendComplete(CEngineSocket& socket) override;
  void OnSocketError(CEngineSocket& socket, int code, SocketPhase phase, bool shown) override;
  void OnTlsReady(CEngineSocket& socket) override;
  void OnTlsFailed(CEngineSocket& socket, const std::string& reason) override;

 protected:
  CDataCommand(CFtpEngine& engine, TransferType type, int32_t cookie);

  // A command the transfer needs answered after TYPE and before its data connection (SIZE
  // before a resumed retrieve): true when one went out. Its final reply goes to
  // OnPreparationReply, which says whether the set-up may go on now.
  virtual bool SendPreparation() { return false; }
  virtual bool OnPreparationReply(int code, std::string_view line) {
    (void)code;
    (void)line;
    return true;
  }
  // The local side is ready for the current file (a listing has none).
  virtual bool OpenTarget() { return true; }
  // Lets go of the local side; a retrieved file that did not arrive whole is dropped.
  virtual void CloseTarget() {}
  // Index, names, direction and no-prompts of the current file, for TransferEvent.
  virtual void DescribeTransfer(TransferEventInfo& event) const { (void)event; }
  // What of the current file is there before its data comes: the progress starts there.
  virtual int64_t BytesAlreadyThere() const { return 0; }
  // Sends TYPE for the transfer type unless the session is in that type already; false
  // when nothing was sent.
  virtual bool SendType();
  virtual bool SendTransferCommand() = 0;
  // A final reply line once the data phase is on.
  virtual void OnDataReply(int code, std::string_view line) = 0;
  // The 200 to PORT: the transfer command goes out.
  void OnPortAccepted(std::string_view line);
  virtual void OnDataReadable() {}
  virtual void OnDataWritable() {}
  virtual void OnDataClosed() {}
  // Sends the abort sequence when data flows or the transfer command is out; otherwise only
  // remembers the request.
  virtual void Abort();
  // Ends the command with failure for a fault on our side or of the data connection; when
  // the transfer command's reply is still due, through the abort sequence, so that the
  // reply does not reach the next command.
  void FailTransfer();

  // The data connection, if there is one now.
  CEngineSocket* Data() const;
  bool AbortRequested() const { return abortRequested_; }
  TransferType Type() const { return type_; }
  void RaiseExpectedSize(int64_t size);
  // The transfer command goes out only now, after a command that prepared it (REST): its
  // reply is still due.
  void ExpectTransferReply() { transferReplied_ = false; }
  // True while this command still runs and is still the engine's: owner calls may have
  // finished it or reset the engine.
  bool StillRunning() const { return IsRunning() && !IsDetached(); }

  // Status 4 or 5, unless the owner shows it already.
  void ReportActivity(EngineStatus status);
  // Counts `bytes` into the transfer total and reports progress when due (at most every
  // 50 ms); false when the owner asked to stop.
  bool CountProgress(int64_t bytes, std::string_view localName, std::string_view remoteName);
  // The report at the end of a file, made whatever the pace: the owner always sees the
  // last count, with the size the server named meanwhile.
  void FinalProgress(std::string_view localName, std::string_view remoteName);
  // A handler moving blocks gives the loop back after this long.
  static bool BudgetLeft(std::chrono::steady_clock::time_point started);

 private:
  void BeginConnection();
  // After TYPE: the preparation, if any, then the data connection's set-up.
  void Prepare();
  bool SendPort();
  bool SendPassive();
  // EPSV or EPRT was refused: the server is told the old way once (IPv4 only); true when sent.
  bool FallBackFromExtended(int code, std::string_view line);
  // PASV (or, over IPv6, EPSV) was refused: active mode for the rest of the session; true
  // when PORT went out.
  bool FallBackToActive(int code, std::string_view line);
  bool OpenPassive(int code, std::string_view line);
  void HandleSetupReply(int code, std::string_view line);
  void HandleAbortReply(int code, std::string_view line);
  // What one accept on the listening socket gave.
  enum class AcceptOutcome {
    Taken,    // the server's connection is the data connection now
    Refused,  // a connection from another address was turned away
    Nothing,  // none was waiting, or the accept failed
  };
  AcceptOutcome AcceptFrom(CEngineSocket& listening);
  void AcceptDataConnection(CEngineSocket& listening);
  void BeginAcceptedTransfer();
  // The transfer command's reply says the data are all sent, but no connection was taken
  // yet: a connection the server made waits in the listener's queue by now. False when
  // there is none.
  bool TakeWaitingDataConnection();
  void ReportTransferStart();
  void ReportTransferEnd();
  void DropDataSockets();

  TransferType type_;
  AsciiFormat asciiFormat_ = AsciiFormat::None;
  bool passive_ = false;
  // The data connection's set-up command in flight is EPSV or EPRT.
  bool extendedSent_ = false;
  // The server answered the transfer command with 1xx: it is ready for the data connection.
  bool transferAnnounced_ = false;
  bool preparing_ = false;
  int64_t expectedSize_ = 0;
  DataStage stage_ = DataStage::Nothing;
  bool dataPhase_ = false;
  bool abortRequested_ = false;
  bool abortSent_ = false;
  // The transfer command got its final reply (or was never sent).
  bool transferReplied_ = false;
  bool endNotified_ = false;
  transfer::CProgressPacer pacer_;
  std::string typeSent_;  // the argument of the TYPE whose reply is due
};
