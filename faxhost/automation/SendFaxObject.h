#pragma once
// The automation server "Faxtide.SendFax": collects one fax from dispatch calls and, when
// told to send, hands the finished job to the process's back end.
//
// A recipient is built up by the calls before it: a typed one by its name (2) and number
// (4), a phonebook one by its entry id (64, then 62 per byte) and kind (66, 67). Delivery
// calls (19, 21, 23, 25) belong to the recipient being built; 48 adds a phonebook
// recipient, and a typed one is added when the fax is sent.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "faxhost/automation/Dispatch.h"
#include "faxhost/automation/FaxJob.h"
#include "faxhost/backend/FaxBackEnd.h"

namespace faxtide {

class CPhonebook;
class COptionsObject;

inline constexpr const char* kSendFaxProgId = "Faxtide.SendFax";

struct SendFaxServerConfig {
  SendFaxServerConfig(CPhonebook* book = nullptr, size_t most = 100,
                      std::function<bool(const FaxJob&)> show = {})
      : phonebook(book), maxRecipients(most), preview(std::move(show)) {}
  CPhonebook* phonebook = nullptr;  // borrowed; where picked entries are looked up
  size_t maxRecipients = 100;       // entry ids beyond this are refused (method 64)
  // Shows a fax that asks for a preview before it goes; false holds it back. None: the
  // fax program's viewer.
  std::function<bool(const FaxJob&)> preview;
};

// Makes "Faxtide.SendFax" creatable with this configuration.
void StartSendFaxServer(const SendFaxServerConfig& config);

// A file printed to the fax program; the id is what the wizard gets as its print job.
int RegisterPrintJob(const std::string& file);

enum SendFaxMember {
  kMemberOptions = 1,
  kMemberRecipientName = 2,
  kMemberRecipientNumber = 4,
  kMemberSubject = 6,
  kMemberCoverMessage = 8,
  kMemberSend = 10,
  kMemberDiscard = 11,
  kMemberReport = 12,
  kMemberCanHold = 13,
  kMemberAdvise = 14,
  kMemberScheduledTime = 19,
  kMemberScheduledDate = 21,
  kMemberOffPeak = 23,
  kMemberHold = 25,
  kMemberPrefixInForce = 28,
  kMemberAttachment = 38,
  kMemberQuickCover = 41,
  kMemberCoverPage = 43,
  kMemberAddRecipient = 48,
  kMemberDialPrefix = 49,
  kMemberSendCover = 60,
  kMemberEntryIdByte = 62,
  kMemberEntryIdLength = 64,
  kMemberRecipientIsGroup = 66,
  kMemberRecipientIsPerson = 67,
  kMemberPreview = 69,
  kMemberPrintJob = 70,
};
inline constexpr int kOptionsMemberSource = 5;  // on the options object: 1 = the wizard

// Results of method 10, and of the notice to the object named by method 14.
enum SendResult : int16_t {
  kSendDone = 0,      // sent, or queued by the back end
  kSendFailed = 1,    // nothing went; method 12 says why
  kSendGoing = 2,     // the back end is still at work; the notice follows
  kSendHeldBack = 3,  // the user stopped it in the preview; nothing went
};
inline constexpr int kNoticeSendEnded = 1;  // member of the notified object

class CSendFaxObject : public CAutomationObject,
                       public std::enable_shared_from_this<CSendFaxObject> {
 public:
  explicit CSendFaxObject(const SendFaxServerConfig& config);
  ~CSendFaxObject() override;
  CSendFaxObject(const CSendFaxObject&) = delete;
  CSendFaxObject& operator=(const CSendFaxObject&) = delete;
  DispatchStatus Invoke(int dispId, DispatchKind kind, std::span<const CDispatchValue> args,
                        CDispatchValue* result) override;

  const FaxJob& Job() const { return job_; }
  void RecordCall(const std::string& object, int dispId, DispatchKind kind,
                  std::span<const CDispatchValue> args);
  void SetOrigin(std::string origin) { job_.origin = std::move(origin); }

 private:
  struct Pending {
    std::string name, number;
    bool typed = false;
    EntryId entryId;
    size_t entryIdLength = 0;
    int32_t entryType = 0;
    FaxDelivery delivery;
    std::string date, time;  // as given, until both are there
  };

  int16_t Method(int dispId, std::span<const CDispatchValue> args, CDispatchValue* result,
                 DispatchStatus* status);
  bool SetScheduled(int dispId, const std::string& text);
  bool AddPicked();
  bool ResolvePerson(const EntryId& id, FaxRecipient* recipient);
  int16_t Send();
  // `fail` with the report; gives 1, the result of a refused call.
  int16_t Refuse(const std::string& why);
  void SendEnded(const SubmitOutcome& outcome, FaxJob job, bool notify);
  // Shows the fax as it will go out; false when the user held it back.
  bool PreviewAccepted(const FaxJob& job);

  SendFaxServerConfig config_;
  FaxJob job_;
  Pending pending_;
  bool finished_ = false;
  bool handingOver_ = false;
  bool inSubmit_ = false;
  std::optional<SubmitOutcome> endedInSubmit_;
  std::string report_;
  std::shared_ptr<CAutomationObject> notify_;
  std::shared_ptr<COptionsObject> options_;
  // What a late report from the back end finds; emptied when this object goes.
  std::shared_ptr<CSendFaxObject*> self_;
};

}  // namespace faxtide
