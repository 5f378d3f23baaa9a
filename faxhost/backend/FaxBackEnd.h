#pragma once
// Where a finished fax job goes: recorded (tests), written to the outbox folder (the
// default), or handed to a HylaFAX-style sendfax command.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "faxhost/automation/FaxJob.h"

class QProcess;
class QTimer;

namespace faxtide {

struct SubmitOutcome {
  SubmitOutcome() = default;
  SubmitOutcome(bool succeeded, std::string text, std::string file = {})
      : ok(succeeded), message(std::move(text)), jobFile(std::move(file)) {}
  bool ok = false;
  // What went wrong, or where the job went, as the end of "Your fax was ...": "written to
  // the outbox as /path/fax-1.json", "handed to sendfax as job 14".
  std::string message;
  std::string jobFile;  // the outbox's job file, when the job became one
};

using SubmitDone = std::function<void(const SubmitOutcome&)>;

class CFaxBackEnd {
 public:
  virtual ~CFaxBackEnd() = default;
  // Hands the job over and calls `done` once with the outcome: before returning when the
  // back end is done at once, later from the event loop when it waits on a program. One
  // hand-over at a time.
  virtual void Submit(const FaxJob& job, SubmitDone done) = 0;
  // Stops a hand-over that is still going; its `done` is not called. Gives what had
  // already gone out before the stop, or empty text.
  virtual std::string Cancel() { return {}; }
  // Whether a fax can be held in the outbox rather than sent.
  virtual bool CanHold() const { return true; }
  // The job was given up before it was sent.
  virtual void Discard(const FaxJob& /*job*/) {}
};

// The back end of the process; until one is installed, the outbox in the user's data
// folder.
CFaxBackEnd& FaxBackEnd();
std::unique_ptr<CFaxBackEnd> InstallFaxBackEnd(std::unique_ptr<CFaxBackEnd> backEnd);

// Keeps every job in memory; can be told to refuse the next submissions, or to keep them
// waiting until the test lets them go.
class CRecorderBackEnd : public CFaxBackEnd {
 public:
  void Submit(const FaxJob& job, SubmitDone done) override;
  std::string Cancel() override;
  bool CanHold() const override { return canHold; }
  void Discard(const FaxJob& job) override;
  // Ends the waiting hand-over as a `refuse` would decide it; false when none waits.
  bool Release();
  bool Waiting() const { return static_cast<bool>(waiting_); }

  std::vector<FaxJob> sent;
  std::vector<FaxJob> discarded;
  int cancelled = 0;
  bool refuse = false;
  bool wait = false;
  bool canHold = true;

 private:
  FaxJob waitingJob_;
  SubmitDone waiting_;
};

// One job file per fax in a folder, written atomically.
class COutboxBackEnd : public CFaxBackEnd {
 public:
  explicit COutboxBackEnd(std::string folder);
  static std::string DefaultFolder();  // $XDG_DATA_HOME/velmora/outbox
  void Submit(const FaxJob& job, SubmitDone done) override;
  SubmitOutcome Write(const FaxJob& job);
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

// Runs `program` once per recipient with an argument vector, never through a shell, one
// run after the other without blocking the event loop.
class CSendfaxBackEnd : public CFaxBackEnd {
 public:
  explicit CSendfaxBackEnd(std::string program, int timeoutMs = 120000);
  ~CSendfaxBackEnd() override;
  void Submit(const FaxJob& job, SubmitDone done) override;
  std::string Cancel() override;
  // sendfax sends or queues; it has no outbox to hold a fax in.
  bool CanHold() const override { return false; }
  // The arguments for one recipient; empty (and `error` set) when the job cannot go this
  // way.
  static std::vector<std::string> Arguments(const FaxJob& job, const FaxRecipient& recipient,
                                            std::string* error);
  // The job id in sendfax's answer ("request id is 14 (group id 14) ..."), or empty.
  static std::string JobIdIn(const std::string& output);

 private:
  void RunNext();
  void RunEnded(bool started, bool timedOut);
  void End(const SubmitOutcome& outcome);
  std::string Delivered() const;

  std::string program_;
  int timeoutMs_;
  std::vector<std::vector<std::string>> commands_;
  std::vector<std::string> names_;  // the recipient of each command, for the reports
  std::vector<std::string> jobIds_;
  size_t done_ = 0;
  QProcess* process_ = nullptr;
  QTimer* timer_ = nullptr;
  SubmitDone onDone_;
};

}  // namespace faxtide
