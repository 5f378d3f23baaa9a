/*
 * Sends a filled fax through a dispatch driver and passes its result to a callback, either before
 * Start returns or later through a notice object. Start advises a fresh notice before it sends,
 * and stores the callback only when the send is still going. Abandon cuts the notice's pointer to
 * its owner, because the fax object may hold the notice longer than the owner lives.
 */
#include "faxhost/automation/HandOver.h"

#include "faxhost/automation/SendFaxObject.h"

namespace faxtide {

// The object the send-fax object tells when a send has ended.
class CHandOver::CNotice : public CAutomationObject {
 public:
  explicit CNotice(CHandOver* owner) : owner_(owner) {}
  void Detach() { owner_ = nullptr; }
  DispatchStatus Invoke(int dispId, DispatchKind kind, std::span<const CDispatchValue> args,
                        CDispatchValue* result) override {
    if (dispId != kNoticeSendEnded || kind != DispatchKind::Method)
      return DispatchStatus::UnknownMember;
    const int16_t* code = args.size() == 2 ? std::get_if<int16_t>(&args[0]) : nullptr;
    const std::string* report = args.size() == 2 ? std::get_if<std::string>(&args[1]) : nullptr;
    if (!code || !report) return DispatchStatus::BadArguments;
    *result = int16_t{0};
    CHandOver* owner = owner_;
    if (!owner || !owner->waiting_) return DispatchStatus::Ok;
    owner->waiting_ = false;
    // The callback is moved out and the state cleared before it runs, so it may start another
    // hand-over or destroy the owner.
    Done done = std::move(owner->done_);
    owner->done_ = nullptr;
    if (done) done(*code, *report);
    return DispatchStatus::Ok;
  }

 private:
  CHandOver* owner_;
};

CHandOver::~CHandOver() { Abandon(); }

bool CHandOver::Start(CDispatchDriver& fax, Done done) {
  Abandon();
  notice_ = std::make_shared<CNotice>(this);
  fax.Call(kMemberAdvise, {std::static_pointer_cast<CAutomationObject>(notice_)});
  DispatchResult sent = fax.Call(kMemberSend);
  int result = sent.ok() ? sent.Short(kSendFailed) : int{kSendFailed};
  if (result == kSendGoing) {
    waiting_ = true;
    done_ = std::move(done);
    return true;
  }
  std::string report = fax.Call(kMemberReport).Text();
  if (!sent.ok() && report.empty()) report = "the fax program did not take the fax";
  done(result, report);
  return false;
}

void CHandOver::Abandon() {
  if (notice_) notice_->Detach();
  notice_.reset();
  waiting_ = false;
  done_ = nullptr;
}

}  // namespace faxtide
