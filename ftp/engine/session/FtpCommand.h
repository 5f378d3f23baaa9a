#pragma once
// The base of every command the engine queues. A command is queued, started once, handles
// socket notifications and reply lines while it runs, and finishes exactly once with
// failure or success; the engine then keeps it as the head of its queue until the next
// command finishes.
//
// Derived commands override Start and OnReply (and the socket hooks they need), send with
// SendVerb / SendLine, and end with Finish. Only MarkRunning and Finish change the state.
// A command that overrides Finish does its own work only when !IsFinished() and
// !IsDetached(), then calls the base. A detached command (the engine was reset or the
// group cancelled before it ran) must not report anything, not even from its destructor.

#include "ftp/engine/session/EngineTypes.h"
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/session/ReplyReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/net/ClientSocket.h"

class CEngineSocket;
struct SiteSettings;

// How the argument piece of a command line shows in the session log.
enum class ArgumentLog {
  AsSent,  // written as it goes out
  Masked,  // a password: a mask of fixed length, which tells nothing of the password
};

class CFtpCommand {
 public:
  CFtpCommand(CFtpEngine& engine, int32_t cookie = kNoCookie);
  virtual ~CFtpCommand();
  CFtpCommand(const CFtpCommand&) = delete;
  CFtpCommand& operator=(const CFtpCommand&) = delete;

  virtual int TypeId() const { return kTypeIdDefault; }
  // Reads the control connection until it would block and hands each line to OnReply.
  // Returns the number of lines handled.
  virtual int ReadReplies();
  virtual void OnReply(int code, std::string_view line);
  // Ends the command with CommandState::Failed or CommandState::Succeeded. A second call
  // changes nothing; while the command pumps messages the result is only remembered.
  virtual void Finish(CommandState result);
  // The owner's live record, or null when there is no site.
  virtual SiteSettings* GetSite() const;
  virtual void Start() {}
  // The error was shown to the user; `shown` is false when the user chose Retry. An error
  // that stood on the control connection is handled as its close.
  virtual void OnSocketError(CEngineSocket& socket, int code, SocketPhase phase, bool shown);
  virtual void OnAccepted(CEngineSocket&) {}
  virtual void OnClosed(CEngineSocket& socket);
  virtual void OnConnected(CEngineSocket&) {}
  virtual void OnReadable(CEngineSocket& socket);
  virtual void OnSendComplete(CEngineSocket&) {}
  // TLS on one of the engine's sockets is up, or failed (the socket is closed then). A failure
  // on the control connection is handled as its loss.
  virtual void OnTlsReady(CEngineSocket&) {}
  virtual void OnTlsFailed(CEngineSocket& socket, const std::string& reason);
  // True when the command is finished or removed now; false when it will finish by itself
  // later (its reply is still due).
  virtual bool Cancel();
  // The session ends under the command (the connection was lost, timed out or stopped): it
  // fails at once, sending nothing more.
  virtual void Abandon() { Finish(CommandState::Failed); }
  // A command that waits for an unknown number of lines says here that it may end.
  virtual bool IsDone() const { return false; }
  virtual void Complete() {}

  CommandState State() const { return state_; }
  bool IsRunning() const { return state_ == CommandState::Running; }
  bool IsFinished() const { return state_ == CommandState::Failed || state_ == CommandState::Succeeded; }
  int32_t Cookie() const { return cookie_; }
  int32_t GroupId() const { return groupId_; }
  QueueKind Kind() const { return kind_; }
  bool ControlClosed() const { return controlClosed_; }
  // Built in a state it cannot run from (a name could not be kept, say): cannot be queued.
  bool IsBroken() const { return broken_; }

  // Set by the engine when it queues the command.
  void AssignGroup(int32_t groupId, QueueKind kind);
  // Set by the engine when it lets go of the command: from then on nothing it does
  // reaches the engine.
  void Detach() { detached_ = true; }
  bool IsDetached() const { return detached_; }

 protected:
  CFtpEngine& Engine() const { return engine_; }
  void MarkRunning();
  void MarkBroken() { broken_ = true; }

  // Sends verb, argument and line end in one write, logged as three pieces; the argument
  // may be empty. The whole line is checked first, so a refused argument sends nothing.
  bool SendVerb(std::string_view verb, std::string_view argument,
                ArgumentLog argumentLog = ArgumentLog::AsSent);
  // Sends a whole line (its "\r\n" included) as one logged piece.
  bool SendLine(std::string_view line);

  // The code and the hyphen or blank as a code, the rest of the line as a message.
  void LogReply(std::string_view line);
  void LogReplyError(std::string_view line);
  // A line without a code, written whole as a server message.
  void LogServerMessage(std::string_view line);
  // One of the engine's own messages, in the information category.
  void LogInfo(std::string_view text);
  // The server refused an item: besides the log, the window tells the user, naming the
  // item ("send", "a.txt") and the server's reply line.
  void ReportRefusal(std::string_view action, std::string_view item, std::string_view line);

  // A final reply line is one with a code and no hyphen after it; the lines before it
  // belong to the same reply.
  static bool IsFinalLine(int code, std::string_view line);
  // Logs a line that does not end its reply (a message line or a continuation) and says
  // whether it was one; the handler then waits for the final line.
  bool LogIfNotFinal(int code, std::string_view line);

  // While set, a Finish is only remembered; the caller replays it when the pump returns.
  void SetInPump(bool inPump) { inPump_ = inPump; }
  bool InPump() const { return inPump_; }
  bool HasDeferredResult() const { return deferredResult_.has_value(); }
  void ReplayDeferredFinish();
  // While set, the loss of the control connection is reported only when the dialog ends.
  // The server's silence meanwhile does not count against it.
  void SetInDialog(bool inDialog);
  bool InDialog() const { return inDialog_; }
  // Nested message pumping is never used here: readers read until the socket would block.
  bool NoPump() const { return true; }

 private:
  void ChangeState(CommandState state);

  CFtpEngine& engine_;
  CReplyReader reader_;
  int32_t cookie_;
  std::optional<CommandState> deferredResult_;
  bool inPump_ = false;
  bool reading_ = false;
  bool controlClosed_ = false;
  bool inDialog_ = false;
  std::optional<CFtpEngine::QuestionGuard> question_;
  bool broken_ = false;
  bool detached_ = false;
  CommandState state_ = CommandState::Queued;
  int32_t groupId_ = -1;
  QueueKind kind_ = QueueKind::Keep;
};
