#pragma once
// Where a finished fax job goes: recorded (tests), written to the outbox folder (the
// default), or handed to a HylaFAX-style sendfax command.

#include <memory>
#include <string>
#include <vector>

#include "faxhost/automation/FaxJob.h"

namespace faxtide {

struct SubmitOutcome {
  bool ok = false;
  std::string message;  // what went wrong, or where the job went
};

class CFaxBackEnd {
 public:
  virtual ~CFaxBackEnd() = default;
  virtual SubmitOutcome Submit(const FaxJob& job) = 0;
  // The job was given up before it was sent.
  virtual void Discard(const FaxJob& /*job*/) {}
};

// The back end of the process; until one is installed, the outbox in the user's data
// folder.
CFaxBackEnd& FaxBackEnd();
std::unique_ptr<CFaxBackEnd> InstallFaxBackEnd(std::unique_ptr<CFaxBackEnd> backEnd);

// Keeps every job in memory; can be told to refuse the next submissions.
class CRecorderBackEnd : public CFaxBackEnd {
 public:
  SubmitOutcome Submit(const FaxJob& job) override;
  void Discard(const FaxJob& job) override;

  std::vector<FaxJob> sent;
  std::vector<FaxJob> discarded;
  bool refuse = false;
};

// One job file per fax in a folder, written atomically.
class COutboxBackEnd : public CFaxBackEnd {
 public:
  explicit COutboxBackEnd(std::string folder);
  static std::string DefaultFolder();  // $XDG_DATA_HOME/velmora/outbox
  SubmitOutcome Submit(const FaxJob& job) override;
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

// Runs `program` once per recipient with an argument vector, never through a shell.
class CSendfaxBackEnd : public CFaxBackEnd {
 public:
  explicit CSendfaxBackEnd(std::string program, int timeoutMs = 120000);
  SubmitOutcome Submit(const FaxJob& job) override;
  // The arguments for one recipient; empty (and `error` set) when the job cannot go this
  // way.
  static std::vector<std::string> Arguments(const FaxJob& job, const FaxRecipient& recipient,
                                            std::string* error);

 private:
  std::string program_;
  int timeoutMs_;
};

}  // namespace faxtide
