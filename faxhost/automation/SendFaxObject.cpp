/*
 * Implements the automation object that collects one fax call by call and submits it to the back
 * end. Invoke records the call, turns it away if the fax is finished or under way, and lets Method
 * fill job_ and pending_. The latter holds the recipient in the making: AddPicked turns a
 * phonebook pick into job recipients, while Send adds a typed one to a copy of the job. Send
 * checks that copy, previews it if asked and submits it. SendEnded stores the outcome and, when it
 * comes after Send has returned, tells the advised object.
 */
#include "faxhost/automation/SendFaxObject.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QTime>
#include <QtDebug>
#include <map>

#include "faxhost/backend/FaxBackEnd.h"
#include "faxhost/dialing/DialingLocation.h"
#include "faxhost/dialing/PhoneNumbers.h"
#include "faxhost/phonebook/Phonebook.h"
#include "faxhost/phonebook/PhonebookDialing.h"
#include "faxhost/preview/FaxPreview.h"

namespace faxtide {
namespace {

// Bounds the buffer that a caller can have allocated by announcing an entry id length.
constexpr size_t kMaxEntryIdLength = 256;
// The longest number the fax program keeps for a recipient.
constexpr size_t kMaxTypedNumber = 78;

std::map<int, std::string>& PrintJobs() {
  static std::map<int, std::string> jobs;
  return jobs;
}

const std::string* TextArg(std::span<const CDispatchValue> args, size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

const int16_t* ShortArg(std::span<const CDispatchValue> args, size_t i) {
  return i < args.size() ? std::get_if<int16_t>(&args[i]) : nullptr;
}

}  // namespace

// The object that property 1 yields. Its member 5 says who prepared the fax. It forgets
// its owner once the owner goes, since a caller may hold it longer.
class COptionsObject : public CAutomationObject {
 public:
  explicit COptionsObject(CSendFaxObject* owner) : owner_(owner) {}
  void Detach() { owner_ = nullptr; }
  DispatchStatus Invoke(int dispId, DispatchKind kind, std::span<const CDispatchValue> args,
                        CDispatchValue* result) override {
    // Once the owner has gone, the call is still answered but nothing is recorded or set.
    if (owner_) owner_->RecordCall("Options", dispId, kind, args);
    if (dispId != kOptionsMemberSource || kind != DispatchKind::Method)
      return DispatchStatus::UnknownMember;
    const int16_t* source = ShortArg(args, 0);
    if (!source || args.size() != 1) return DispatchStatus::BadArguments;
    if (owner_) owner_->SetOrigin(*source == 1 ? "wizard" : "");
    *result = int16_t{0};
    return DispatchStatus::Ok;
  }

 private:
  CSendFaxObject* owner_;
};

namespace {

SendFaxServerConfig& ServerConfig() {
  static SendFaxServerConfig config;
  return config;
}

}  // namespace

// The factory reads the stored configuration each time it runs, so calling this again changes what
// later objects are built with.
void StartSendFaxServer(const SendFaxServerConfig& config) {
  ServerConfig() = config;
  RegisterAutomationClass(kSendFaxProgId,
                          [] { return std::make_shared<CSendFaxObject>(ServerConfig()); });
}

int RegisterPrintJob(const std::string& file) {
  // Nothing is erased from the map, so its size gives unique ids: with two files registered, the
  // next gets 3. Zero stays free to mean no print job.
  int id = static_cast<int>(PrintJobs().size()) + 1;
  // Made absolute now, so a later change of the working directory does not lose the file.
  PrintJobs()[id] = QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString();
  return id;
}

// self_ is a shared cell that holds the pointer to this object. A submit callback keeps only a
// weak reference to the cell and can so tell that the object has gone.
CSendFaxObject::CSendFaxObject(const SendFaxServerConfig& config)
    : config_(config),
      options_(std::make_shared<COptionsObject>(this)),
      self_(std::make_shared<CSendFaxObject*>(this)) {}


void CSendFaxObject::RecordCall(const std::string& object, int dispId, DispatchKind kind,
                                std::span<const CDispatchValue> args) {
  job_.calls.push_back({object, dispId, kind, {args.begin(), args.end()}});
}

DispatchStatus CSendFaxObject::Invoke(int dispId, DispatchKind kind,
                                      std::span<const CDispatchValue> args,
                                      CDispatchValue* result) {
  // Recorded before any check, so refused and malformed calls appear in the record too.
  RecordCall("SendFax", dispId, kind, args);
  if (kind == DispatchKind::PropertyGet) {
    if (dispId != kMemberOptions) return DispatchStatus::UnknownMember;
    *result = std::static_pointer_cast<CAutomationObject>(options_);
    return DispatchStatus::Ok;
  }
  // A fax that went, or is going, takes no more changes; its report can still be read.
  if (dispId != kMemberReport && (finished_ || (handingOver_ && dispId != kMemberDiscard)))
    return DispatchStatus::Failed;
  DispatchStatus status = DispatchStatus::Ok;
  int16_t answer = Method(dispId, args, result, &status);
  // The dial prefix and the report store a text in result themselves, which the number would
  // overwrite. When the status is not Ok, result stays as the caller passed it.
  if (status == DispatchStatus::Ok && dispId != kMemberDialPrefix && dispId != kMemberReport)
    *result = answer;
  return status;
}

// Trouble is told in two ways. A status other than Ok means that the call itself was wrong; an
// answer of 1 with status Ok usually means that the value was refused, though for queries such as
// kMemberCanHold it means yes.
int16_t CSendFaxObject::Method(int dispId, std::span<const CDispatchValue> args,
                               CDispatchValue* result, DispatchStatus* status) {
  const std::string* text = TextArg(args, 0);
  const int16_t* number = ShortArg(args, 0);
  // Checks the argument count and the type of the first argument. It has to pass before text or
  // number is dereferenced, since each is null when the first argument is absent or of another
  // type.
  auto wants = [&](size_t count, bool textArg) {
    bool fits = args.size() == count && (count == 0 || (textArg ? text != nullptr : number != nullptr));
    if (!fits) *status = DispatchStatus::BadArguments;
    return fits;
  };
  switch (dispId) {
    case kMemberRecipientName:
      if (!wants(1, true)) return 1;
      pending_.name = *text;
      pending_.typed = true;
      return 0;
    case kMemberRecipientNumber:
      if (!wants(1, true)) return 1;
      // Whatever the back end, a number no modem can dial never goes into a job. An
      // empty one is taken here and refused by the send, which names the reason.
      if (!text->empty() && !IsDialString(*text))
        return Refuse("\"" + *text + "\" is no fax number that can be dialled");
      // 78 characters pass and 79 are refused; after a refusal the number set earlier stays in
      // pending_.
      if (text->size() > kMaxTypedNumber)
        return Refuse("the fax number has " + std::to_string(text->size()) +
                      " characters; a fax number can have at most " +
                      std::to_string(kMaxTypedNumber));
      pending_.number = *text;
      pending_.typed = true;
      return 0;
    case kMemberSubject:
      if (!wants(1, true)) return 1;
      job_.subject = *text;
      return 0;
    case kMemberCoverMessage:
      if (!wants(1, true)) return 1;
      job_.coverMessage = *text;
      return 0;
    case kMemberSend:
      if (!wants(0, false)) return 1;
      return Send();
    case kMemberDiscard:
      if (!wants(0, false)) return 1;
      report_.clear();
      if (handingOver_) {
        // Cleared here so that the destructor does not cancel the same submission again.
        handingOver_ = false;
        report_ = FaxBackEnd().Cancel();
      }
      FaxBackEnd().Discard(job_);
      // From now on Invoke answers every method but the report with Failed.
      finished_ = true;
      return 0;
    case kMemberScheduledTime:
    case kMemberScheduledDate:
      if (!wants(1, true)) return 1;
      return SetScheduled(dispId, *text) ? 0 : 1;
    case kMemberOffPeak:
    case kMemberHold:
      if (!wants(1, false)) return 1;
      if (dispId == kMemberHold && *number == 1 && !FaxBackEnd().CanHold())
        return Refuse("this fax program sends every fax it is given and cannot hold one in "
                      "the outbox; choose another delivery option");
      // Only 1 sets a mode; another value leaves the present one in place and does not go back to
      // immediate delivery.
      if (*number == 1)
        pending_.delivery.mode = dispId == kMemberOffPeak ? DeliveryMode::OffPeak : DeliveryMode::Hold;
      return 0;
    case kMemberPrefixInForce: {
      if (!wants(0, false)) return 1;
      std::optional<CDialingLocation> here = CDialingLocation::Current();
      return here && !here->outsidePrefix.empty() ? 1 : 0;
    }
    case kMemberAttachment: {
      if (!wants(1, true)) return 1;
      QFileInfo file(QString::fromStdString(*text));
      if (!file.isFile() || !file.isReadable())
        return Refuse("the attachment " + *text + " cannot be read");
      // The absolute path lets the check in Send look at the same file even if the working
      // directory has changed since.
      job_.attachments.push_back(file.absoluteFilePath().toStdString());
      return 0;
    }
    case kMemberQuickCover:
      if (!wants(1, false)) return 1;
      job_.quickCover = *number == 1;
      return 0;
    case kMemberCoverPage:
      if (!wants(1, true)) return 1;
      job_.coverPage = *text;
      // Naming a page undoes an earlier quick cover, so the later of the two choices counts.
      job_.quickCover = false;
      return 0;
    case kMemberAddRecipient:
      if (!wants(0, false)) return 1;
      return AddPicked() ? 0 : Refuse("a recipient picked in the phonebook has no fax number "
                                      "that can be dialled, or is gone from the phonebook");
    case kMemberReport:
      if (!wants(0, false)) return 1;
      *result = report_;
      return 0;
    case kMemberCanHold:
      if (!wants(0, false)) return 1;
      return FaxBackEnd().CanHold() ? 1 : 0;
    case kMemberAdvise: {
      const auto* sink = args.size() == 1 ? std::get_if<std::shared_ptr<CAutomationObject>>(&args[0])
                                          : nullptr;
      // An argument that holds a null object is accepted and switches the notice off, since
      // SendEnded tests notify_ before using it.
      if (!sink) {
        *status = DispatchStatus::BadArguments;
        return 1;
      }
      notify_ = *sink;
      return 0;
    }
    case kMemberDialPrefix: {
      if (!wants(0, false)) return 1;
      std::optional<CDialingLocation> here = CDialingLocation::Current();
      *result = here ? here->outsidePrefix : std::string();
      return 0;
    }
    case kMemberSendCover:
      if (!wants(1, false)) return 1;
      job_.sendCover = *number == 1;
      return 0;
    case kMemberEntryIdByte: {
      const int16_t* value = ShortArg(args, 1);
      if (args.size() != 2 || !number || !value) {
        *status = DispatchStatus::BadArguments;
        return 1;
      }
      // The length has to be announced first, because it sizes the buffer written below. With a
      // length of 4, indexes 0 to 3 and values 0 to 255 pass, while index 4 is answered with 1.
      if (*number < 0 || static_cast<size_t>(*number) >= pending_.entryIdLength || *value < 0 ||
          *value > 255)
        return 1;
      pending_.entryId[static_cast<size_t>(*number)] = static_cast<uint8_t>(*value);
      return 0;
    }
    case kMemberEntryIdLength:
      if (!wants(1, false)) return 1;
      // This also tests for room: a job that already holds maxRecipients refuses here, before the
      // caller has passed the id byte by byte.
      if (*number <= 0 || static_cast<size_t>(*number) > kMaxEntryIdLength ||
          job_.recipients.size() >= config_.maxRecipients)
        return 1;
      pending_.entryIdLength = static_cast<size_t>(*number);
      // Zeroing the whole buffer keeps bytes of an earlier id out of this one.
      pending_.entryId.assign(pending_.entryIdLength, 0);
      return 0;
    case kMemberRecipientIsGroup:
    case kMemberRecipientIsPerson:
      if (!wants(0, false)) return 1;
      pending_.entryType = dispId == kMemberRecipientIsGroup ? kGroupObject : kPersonObject;
      return 0;
    case kMemberPreview:
      if (!wants(1, false)) return 1;
      job_.preview = *number == 1;
      return 0;
    case kMemberPrintJob: {
      if (!wants(1, false)) return 1;
      // The caller passes an id from RegisterPrintJob, not a path. An unknown id fails the call
      // itself instead of just answering 1.
      auto it = PrintJobs().find(*number);
      if (it == PrintJobs().end()) {
        *status = DispatchStatus::Failed;
        return 1;
      }
      job_.printJob = *number;
      job_.printFile = it->second;
      return 0;
    }
  }
  *status = DispatchStatus::UnknownMember;
  return 1;
}

// Time and date come in separate calls, in either order, and the delivery becomes scheduled once
// both are there. A text that does not parse leaves the earlier values as they were.
bool CSendFaxObject::SetScheduled(int dispId, const std::string& text) {
  QString value = QString::fromStdString(text);
  if (dispId == kMemberScheduledTime) {
    QTime time = QTime::fromString(value, "HH:mm:ss");
    if (!time.isValid()) return false;
    pending_.time = time.toString("HH:mm:ss").toStdString();
  } else {
    // Two-digit years: the fax program's dates start in 1980.
    QDate date = QDate::fromString(value, "MM/dd/yy");
    if (!date.isValid()) return false;
    // Qt reads a two-digit year as 19yy. 03/05/24 is read as 1924 and moved to 2024, while 85
    // stays 1985, so the range is 1980 to 2079.
    if (date.year() < 1980) date = date.addYears(100);
    pending_.date = date.toString(Qt::ISODate).toStdString();
  }
  if (!pending_.date.empty() && !pending_.time.empty()) {
    pending_.delivery.mode = DeliveryMode::Scheduled;
    pending_.delivery.date = pending_.date;
    pending_.delivery.time = pending_.time;
  }
  return true;
}

// Opens the entry as a person and composes the number from its country code, area code and local
// number. It fails without a phonebook, for an entry that cannot be opened or for a number that
// cannot be dialled. The recipient may then be half filled, so callers drop it.
bool CSendFaxObject::ResolvePerson(const EntryId& id, FaxRecipient* recipient) {
  std::unique_ptr<CPhonebookObject> person =
      config_.phonebook ? config_.phonebook->OpenEntry(id, kIidPerson) : nullptr;
  if (!person) return false;
  recipient->name = person->GetText(kTagDisplayName).value_or("");
  recipient->entryId = id;
  return ComposeDialString(person->GetText(kTagCountryCode).value_or(""),
                           person->GetText(kTagAreaCode).value_or(""),
                           person->GetText(kTagLocalNumber).value_or(""), DialOptionsOf(*person),
                           &recipient->number) &&
         IsDialString(recipient->number);
}

// Uses up the picked entry. pending_ is reset before anything can fail, so after a refusal the
// caller has to pass the id, type and delivery again.
bool CSendFaxObject::AddPicked() {
  Pending picked = std::move(pending_);
  pending_ = Pending{};
  // A typed recipient in the making stays for the send.
  if (picked.typed) {
    pending_.name = picked.name;
    pending_.number = picked.number;
    pending_.typed = true;
  }
  if (picked.entryIdLength == 0 || picked.entryType == 0) return false;
  if (picked.entryType == kPersonObject) {
    FaxRecipient r;
    r.kind = FaxRecipient::Kind::Person;
    r.delivery = picked.delivery;
    // Room for one person was tested when the id length was announced; a group can bring several,
    // so it is tested again below.
    if (!ResolvePerson(picked.entryId, &r)) return false;
    job_.recipients.push_back(std::move(r));
    return true;
  }
  std::unique_ptr<CPhonebookObject> group =
      config_.phonebook ? config_.phonebook->OpenEntry(picked.entryId, kIidGroup) : nullptr;
  if (!group) return false;
  std::string groupName = group->GetText(kTagDisplayName).value_or("");
  CEntryIdList members = config_.phonebook->GroupMembers(picked.entryId);
  // Members are gathered apart from the job, so one that cannot be resolved refuses the whole
  // group and leaves job_ unchanged.
  std::vector<FaxRecipient> added;
  for (const EntryId& member : members) {
    FaxRecipient r;
    r.kind = FaxRecipient::Kind::GroupMember;
    r.group = groupName;
    r.delivery = picked.delivery;
    if (!ResolvePerson(member, &r)) return false;
    added.push_back(std::move(r));
  }
  // With a limit of 50 and 48 recipients present, a group of three is refused, as 48 + 3 is 51. An
  // empty group is refused too.
  if (added.empty() || job_.recipients.size() + added.size() > config_.maxRecipients) return false;
  job_.recipients.insert(job_.recipients.end(), added.begin(), added.end());
  return true;
}

// The reason stays readable until another refusal, a discard or the outcome of a send replaces it.
int16_t CSendFaxObject::Refuse(const std::string& why) {
  report_ = why;
  return 1;
}

int16_t CSendFaxObject::Send() {
  // Working on a copy leaves job_ as collected when the send is refused or fails. Adding the typed
  // recipient to job_ itself would list it twice on a second try.
  FaxJob job = job_;
  if (pending_.typed) {
    FaxRecipient typed;
    typed.name = pending_.name;
    typed.number = pending_.number;
    typed.delivery = pending_.delivery;
    job.recipients.push_back(std::move(typed));
  }
  if (std::optional<CDialingLocation> here = CDialingLocation::Current())
    job.dialPrefix = here->outsidePrefix;
  std::string problem;
  if (job.recipients.empty()) problem = "the fax has no recipient";
  // Each finding overwrites the one before, so the last problem found is the one reported. Numbers
  // are tested with the prefix in front, as "9" and "5550100" make "95550100".
  for (const FaxRecipient& r : job.recipients) {
    if (r.number.empty())
      problem = "a recipient has no fax number";
    else if (!IsDialString(job.dialPrefix + r.number))
      problem = "\"" + job.dialPrefix + r.number + "\" is no fax number that can be dialled";
  }
  for (const std::string& file : job.attachments)
    if (!QFileInfo(QString::fromStdString(file)).isReadable())
      problem = "the attachment " + file + " is gone";
  if (job.printJob > 0 && !QFileInfo(QString::fromStdString(job.printFile)).isReadable())
    problem = "the printed document " + job.printFile + " is gone";
  if (!problem.empty()) {
    qWarning("Faxtide: the fax was not sent: %s", problem.c_str());
    return Refuse(problem);
  }
  // Nothing has been submitted at this point, so the fax can still be changed and sent again.
  if (job.preview && !PreviewAccepted(job)) {
    report_ = "held back in the preview";
    return kSendHeldBack;
  }
  // While inSubmit_ is set, a callback that runs inside Submit only leaves its outcome in
  // endedInSubmit_. Send then finishes the job itself, and the caller gets the result as the
  // answer, without a notice.
  handingOver_ = true;
  inSubmit_ = true;
  endedInSubmit_.reset();
  std::weak_ptr<CSendFaxObject*> self = self_;
  FaxBackEnd().Submit(job, [self, job](const SubmitOutcome& outcome) {
    std::shared_ptr<CSendFaxObject*> cell = self.lock();
    CSendFaxObject* alive = cell ? *cell : nullptr;
    // The cell is either freed or set to null by the destructor; both ways the outcome is dropped.
    if (!alive) return;
    if (alive->inSubmit_)
      alive->endedInSubmit_ = outcome;
    else
      alive->SendEnded(outcome, job, true);
  });
  inSubmit_ = false;
  if (!endedInSubmit_) return kSendGoing;
  SubmitOutcome outcome = *endedInSubmit_;
  endedInSubmit_.reset();
  SendEnded(outcome, job, false);
  return outcome.ok ? kSendDone : kSendFailed;
}

void CSendFaxObject::SendEnded(const SubmitOutcome& outcome, FaxJob job, bool notify) {
  // The notified object may let go of this one.
  std::shared_ptr<CSendFaxObject> keep = weak_from_this().lock();
  handingOver_ = false;
  report_ = outcome.message;
  if (outcome.ok) {
    finished_ = true;
    // The submitted copy, with the typed recipient and the prefix, becomes the object's job. After
    // a failure job_ stays as collected and can be corrected.
    job_ = std::move(job);
  } else {
    qWarning("Faxtide: the fax was not sent: %s", outcome.message.c_str());
  }
  if (notify && notify_) {
    // CHandOver's notice accepts just this form: two arguments, the 2-byte code first and the text
    // second.
    std::vector<CDispatchValue> args{static_cast<int16_t>(outcome.ok ? kSendDone : kSendFailed),
                                     outcome.message};
    CDispatchValue ignored;
    // After a failure the notified object may advise another one during this call; the local copy
    // keeps the one being called alive.
    std::shared_ptr<CAutomationObject> sink = notify_;
    sink->Invoke(kNoticeSendEnded, DispatchKind::Method, args, &ignored);
  }
}

bool CSendFaxObject::PreviewAccepted(const FaxJob& job) {
  // A configured preview function decides in place of the dialog, so no window is opened.
  if (config_.preview) return config_.preview(job);
  CFaxPreview preview(job, QApplication::activeWindow());
  return preview.DoModal() == QDialog::Accepted;
}

CSendFaxObject::~CSendFaxObject() {
  // Both links are cut before Cancel, so a submit callback that runs during it finds no object to
  // write to.
  options_->Detach();
  *self_ = nullptr;
  if (handingOver_) FaxBackEnd().Cancel();
}

}  // namespace faxtide
