#pragma once
// The automation server "Faxtide.SendFax": collects one fax from dispatch calls and, when
// told to send, hands the finished job to the process's back end.
//
// A recipient is built up by the calls before it: a typed one by its name (2) and number
// (4), a phonebook one by its entry id (64, then 62 per byte) and kind (66, 67). Delivery
// calls (19, 21, 23, 25) belong to the recipient being built; 48 adds a phonebook
// recipient, and a typed one is added when the fax is sent.

#include <optional>
#include <string>

#include "faxhost/automation/Dispatch.h"
#include "faxhost/automation/FaxJob.h"

namespace faxtide {

class CPhonebook;
class COptionsObject;

inline constexpr const char* kSendFaxProgId = "Faxtide.SendFax";

struct SendFaxServerConfig {
  CPhonebook* phonebook = nullptr;  // borrowed; where picked entries are looked up
  size_t maxRecipients = 100;       // entry ids beyond this are refused (method 64)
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

class CSendFaxObject : public CAutomationObject {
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

  SendFaxServerConfig config_;
  FaxJob job_;
  Pending pending_;
  bool finished_ = false;
  std::shared_ptr<COptionsObject> options_;
};

}  // namespace faxtide
