#pragma once
// One fax as the send-fax object collected it, ready for a back end.

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "faxhost/automation/Dispatch.h"
#include "faxhost/phonebook/PhonebookTypes.h"

namespace faxtide {

enum class DeliveryMode { Now, Scheduled, OffPeak, Hold };

struct FaxDelivery {
  DeliveryMode mode = DeliveryMode::Now;
  std::string date;  // "YYYY-MM-DD" when scheduled
  std::string time;  // "HH:MM:SS" when scheduled
};

struct FaxRecipient {
  enum class Kind { Typed, Person, GroupMember };
  Kind kind = Kind::Typed;
  std::string name;
  std::string number;  // without the dialing prefix
  EntryId entryId;     // the phonebook entry, for picked recipients
  std::string group;   // the group's name, for members of a picked group
  FaxDelivery delivery;
};

// One call the object received, in order; kept with the job for the record.
struct AutomationCall {
  std::string object;  // "SendFax" or "Options"
  int dispId = 0;
  DispatchKind kind = DispatchKind::Method;
  std::vector<CDispatchValue> args;
};

struct FaxJob {
  std::string origin;  // "wizard" when the send-fax wizard prepared it
  std::vector<FaxRecipient> recipients;
  std::string subject;
  bool sendCover = false;
  bool quickCover = false;
  std::string coverPage;  // a named cover page
  std::string coverMessage;
  std::vector<std::string> attachments;  // absolute paths, in order
  int printJob = 0;
  std::string printFile;
  bool preview = false;
  std::string dialPrefix;
  std::vector<AutomationCall> calls;
};

std::string DeliveryModeName(DeliveryMode mode);
// The job file: UTF-8 JSON, one object.
QByteArray JobToJson(const FaxJob& job);

}  // namespace faxtide
