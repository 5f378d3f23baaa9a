#pragma once
// Hands a filled send-fax object's fax over (method 10) and reports how it ended once,
// whether the fax program is done at once or still at work when the call returns.

#include <functional>
#include <memory>
#include <string>

#include "faxhost/automation/Dispatch.h"

namespace faxtide {

class CHandOver {
 public:
  // `result` is a SendResult other than kSendGoing; `report` says why it failed, or
  // where the fax went.
  using Done = std::function<void(int result, const std::string& report)>;

  CHandOver() = default;
  ~CHandOver();
  CHandOver(const CHandOver&) = delete;
  CHandOver& operator=(const CHandOver&) = delete;

  // True while the hand-over goes on after the call has returned; `done` comes later,
  // from the event loop. Otherwise `done` has already run.
  bool Start(CDispatchDriver& fax, Done done);
  bool Waiting() const { return waiting_; }
  // The caller stops waiting: `done` will not run (the fax itself is stopped by a
  // discard, method 11).
  void Abandon();

 private:
  class CNotice;
  std::shared_ptr<CNotice> notice_;
  Done done_;
  bool waiting_ = false;
};

}  // namespace faxtide
