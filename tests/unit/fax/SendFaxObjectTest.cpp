// The "Faxtide.SendFax" automation object: what it takes, what it refuses, and the job it
// hands to its back end.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "faxhost/dialing/DialingLocation.h"
#include "tests/unit/fax/FaxTestSupport.h"

using namespace faxtide;

namespace {

// Drives the fax automation object through CDispatchDriver by member number, then tests the two
// back ends that take a finished FaxJob. Recipients and attachments are handed over first and Send
// comes last; the fixture's recorder keeps the jobs that got through, so an empty recorder proves
// a refusal held. The outbox back end is checked by parsing the JSON it writes. The sendfax back
// end runs a small shell script in place of the real command, and the script's log shows the exact
// arguments.
class SendFaxObjectTest : public ::testing::Test {
 protected:
  CDispatchDriver NewFax() { return CDispatchDriver(CreateAutomationObject(kSendFaxProgId)); }
  // Folds the ways a call can go wrong into one number: -2 when the call itself failed, otherwise
  // the returned short, 0 for accepted and 1 for refused, with -1 as the fallback.
  static int16_t Result(const DispatchResult& r) { return r.ok() ? r.Short(-1) : -2; }
  faxtest::FaxFixture fx_;
};

TEST_F(SendFaxObjectTest, CallsOfTheWrongShapeAreErrorsNotCrashes) {
  CDispatchDriver fax = NewFax();
  ASSERT_TRUE(fax.IsAttached());
  struct Case {
    const char* name;
    int id;
    std::vector<CDispatchValue> args;
    DispatchStatus status;
  } cases[] = {
      {"unknown member", 99, {}, DispatchStatus::UnknownMember},
      {"text member given a number", kMemberSubject, {int16_t{1}}, DispatchStatus::BadArguments},
      {"number member given a text", kMemberSendCover, {std::string("1")},
       DispatchStatus::BadArguments},
      {"missing argument", kMemberRecipientName, {}, DispatchStatus::BadArguments},
      {"extra argument", kMemberSend, {int16_t{1}}, DispatchStatus::BadArguments},
      {"unknown print job", kMemberPrintJob, {int16_t{42}}, DispatchStatus::Failed},
  };
  for (Case& c : cases) EXPECT_EQ(fax.Call(c.id, c.args).status, c.status) << c.name;
  // The subject can be set by a call but not read as a property, while the options member below is
  // readable and gives an object.
  EXPECT_EQ(fax.Get(kMemberSubject).status, DispatchStatus::UnknownMember);
  EXPECT_TRUE(fax.Get(kMemberOptions).Object());
  EXPECT_FALSE(CreateAutomationObject("Faxtide.NoSuchThing"));
}

TEST_F(SendFaxObjectTest, RefusesValuesItCannotUse) {
  CDispatchDriver fax = NewFax();
  // These calls have the right shape, so they succeed as calls and report 1 for the value. All run
  // on one object in this order: the zero length is refused, so no length is in force when the
  // byte call comes.
  struct Case {
    const char* name;
    int id;
    std::vector<CDispatchValue> args;
  } cases[] = {
      {"a missing attachment", kMemberAttachment, {fx_.Dir() + "/nothing-here"}},
      {"a folder as attachment", kMemberAttachment, {fx_.Dir()}},
      {"a time that is none", kMemberScheduledTime, {std::string("25:00:00")}},
      {"a date that is none", kMemberScheduledDate, {std::string("02/30/27")}},
      {"an empty entry id", kMemberEntryIdLength, {int16_t{0}}},
      {"a byte before any length", kMemberEntryIdByte, {int16_t{0}, int16_t{1}}},
      {"adding without an entry", kMemberAddRecipient, {}},
      {"a number no modem dials", kMemberRecipientNumber, {std::string("call me maybe 12ab")}},
  };
  for (Case& c : cases) EXPECT_EQ(Result(fax.Call(c.id, c.args)), 1) << c.name;
  // Length 2 allows the indices 0 and 1, and a byte runs from 0 to 255; the calls below go one
  // step beyond each upper limit and then try the highest permitted pair.
  ASSERT_EQ(Result(fax.Call(kMemberEntryIdLength, {int16_t{2}})), 0);
  EXPECT_EQ(Result(fax.Call(kMemberEntryIdByte, {int16_t{2}, int16_t{0}})), 1) << "past the end";
  EXPECT_EQ(Result(fax.Call(kMemberEntryIdByte, {int16_t{0}, int16_t{256}})), 1) << "not a byte";
  EXPECT_EQ(Result(fax.Call(kMemberEntryIdByte, {int16_t{1}, int16_t{255}})), 0);
}

TEST_F(SendFaxObjectTest, NeverSendsAFaxWithoutRecipientsOrWithALostAttachment) {
  {
    CDispatchDriver fax = NewFax();
    fax.Call(kMemberSubject, {std::string("no one")});
    EXPECT_EQ(Result(fax.Call(kMemberSend)), 1);
  }
  {
    std::string file = fx_.MakeFile("gone.txt");
    CDispatchDriver fax = NewFax();
    fax.Call(kMemberRecipientNumber, {std::string("555-0100")});
    ASSERT_EQ(Result(fax.Call(kMemberAttachment, {file})), 0);
    // The file was accepted while it existed, so the refusal below shows that Send looks at the
    // attachments again.
    QFile::remove(QString::fromStdString(file));
    EXPECT_EQ(Result(fax.Call(kMemberSend)), 1);
  }
  {
    CDispatchDriver fax = NewFax();
    fax.Call(kMemberRecipientName, {std::string("Ann")});
    EXPECT_EQ(Result(fax.Call(kMemberSend)), 1) << "a recipient without a number";
  }
  EXPECT_TRUE(fx_.Recorder().sent.empty());
}

TEST_F(SendFaxObjectTest, NoJobHoldsANumberThatCannotBeDialled) {
  // The dial characters are checked whatever the back end: the recorder takes anything.
  CPhonebook& book = fx_.Phonebook();
  // The phonebook takes this text as a number; the check comes when the entry is added to a fax.
  EntryId junk = book.AddPerson(fx_.Folder(), "Junk", "", "", "call me maybe 12ab");
  {
    CDispatchDriver fax = NewFax();
    fax.Call(kMemberEntryIdLength, {static_cast<int16_t>(junk.size())});
    // The id goes over one byte at a time; int16_t holds 128 to 255 without turning them negative.
    for (size_t i = 0; i < junk.size(); ++i)
      fax.Call(kMemberEntryIdByte, {static_cast<int16_t>(i), static_cast<int16_t>(junk[i])});
    fax.Call(kMemberRecipientIsPerson);
    EXPECT_EQ(Result(fax.Call(kMemberAddRecipient)), 1) << "a phonebook entry's number";
  }
  {
    CDialingLocation here;
    here.name = "Office";
    // The number alone passes when entered. Put behind a prefix with letters it cannot be dialled,
    // and that shows at Send.
    here.outsidePrefix = "dial 9";
    ASSERT_TRUE(here.Save());
    CDispatchDriver fax = NewFax();
    ASSERT_EQ(Result(fax.Call(kMemberRecipientNumber, {std::string("555-0100")})), 0);
    EXPECT_EQ(Result(fax.Call(kMemberSend)), 1) << "the number behind the location's prefix";
  }
  EXPECT_TRUE(fx_.Recorder().sent.empty());
}

TEST_F(SendFaxObjectTest, AFinishedFaxTakesNoMoreCalls) {
  CDispatchDriver fax = NewFax();
  fax.Call(kMemberRecipientNumber, {std::string("555-0100")});
  ASSERT_EQ(Result(fax.Call(kMemberSend)), 0);
  // A second Send fails as a call, unlike a refused value, which is a successful call that returns
  // 1.
  EXPECT_EQ(fax.Call(kMemberSend).status, DispatchStatus::Failed) << "sent only once";
  EXPECT_EQ(fx_.Recorder().sent.size(), 1u);
}

TEST_F(SendFaxObjectTest, PhonebookRecipientsAreLookedUpAndGroupsExpanded) {
  CPhonebook& book = fx_.Phonebook();
  EntryId ann = book.AddPerson(fx_.Folder(), "Ann", "", "617", "555-0100");
  EntryId bob = book.AddPerson(fx_.Folder(), "Bob", "44", "20", "7946 0958");
  EntryId team = book.AddGroup(fx_.Folder(), "Team", {ann, bob});
  CDispatchDriver fax = NewFax();
  // Hands an entry over in a fixed order: length, bytes, then person or group, and last the add
  // that uses them.
  auto add = [&](const EntryId& id, int kindMember) {
    fax.Call(kMemberEntryIdLength, {static_cast<int16_t>(id.size())});
    for (size_t i = 0; i < id.size(); ++i)
      fax.Call(kMemberEntryIdByte, {static_cast<int16_t>(i), static_cast<int16_t>(id[i])});
    fax.Call(kindMember);
    return Result(fax.Call(kMemberAddRecipient));
  };
  ASSERT_EQ(add(ann, kMemberRecipientIsPerson), 0);
  // Holds for the recipients added from here on: Ann, added before, stays at Now and the team's
  // members become OffPeak.
  fax.Call(kMemberOffPeak, {int16_t{1}});
  ASSERT_EQ(add(team, kMemberRecipientIsGroup), 0);
  EXPECT_EQ(add(team, kMemberRecipientIsPerson), 1) << "a group is no person";
  ASSERT_EQ(Result(fax.Call(kMemberSend)), 0);

  const FaxJob& job = fx_.Recorder().sent.at(0);
  // Ann alone plus the team's two members gives three: Ann is listed twice, as duplicates are not
  // merged, and the refused add left nothing behind.
  ASSERT_EQ(job.recipients.size(), 3u);
  EXPECT_EQ(job.recipients[0].name, "Ann");
  EXPECT_EQ(job.recipients[0].number, "617 555-0100") << "no location: dialled as written";
  EXPECT_EQ(job.recipients[0].delivery.mode, DeliveryMode::Now);
  EXPECT_EQ(job.recipients[1].group, "Team");
  EXPECT_EQ(job.recipients[1].delivery.mode, DeliveryMode::OffPeak);
  // A country code brings the international form, "44", "20" and "7946 0958" joined behind a plus;
  // Ann has none, so hers is area and local number.
  EXPECT_EQ(job.recipients[2].number, "+44 20 7946 0958");
  EXPECT_EQ(job.recipients[2].entryId, bob);
}

TEST_F(SendFaxObjectTest, TheDialingPrefixComesFromTheLocation) {
  CDispatchDriver fax = NewFax();
  EXPECT_EQ(Result(fax.Call(kMemberPrefixInForce)), 0);
  EXPECT_EQ(fax.Call(kMemberDialPrefix).Text(), "");
  CDialingLocation here;
  here.name = "Office";
  here.outsidePrefix = "9,";
  ASSERT_TRUE(here.Save());
  // The same object answers differently once a location is saved, so the prefix is looked up at
  // the call and not when the object is made.
  EXPECT_EQ(Result(fax.Call(kMemberPrefixInForce)), 1);
  EXPECT_EQ(fax.Call(kMemberDialPrefix).Text(), "9,");
}

TEST(OutboxBackEnd, WritesOneCompleteJobFilePerFax) {
  QTemporaryDir dir;
  COutboxBackEnd outbox(dir.filePath("out/box").toStdString());
  FaxJob job;
  job.subject = "Quarterly \"report\"";
  job.sendCover = true;
  job.coverPage = "formal.cov";
  job.coverMessage = "Hello";
  job.attachments = {"/tmp/a.txt", "/tmp/b.pdf"};
  FaxRecipient r;
  r.name = "Ann";
  r.number = "555-0100";
  r.delivery = {DeliveryMode::Scheduled, "2026-12-24", "00:00:00"};
  job.recipients = {r};
  SubmitOutcome first = outbox.Write(job);
  // The same job again, so nothing in its content can tell the files apart; the second write must
  // not replace the first.
  SubmitOutcome second = outbox.Write(job);
  ASSERT_TRUE(first.ok) << first.message;
  ASSERT_TRUE(second.ok);
  EXPECT_NE(first.message, second.message);
  QDir folder(dir.filePath("out/box"));
  EXPECT_EQ(folder.entryList(QDir::Files).size(), 2) << "no temporary files left behind";

  QFile file(QString::fromStdString(first.jobFile));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Parsing the file, and not searching its text, also proves that the quotation marks in the
  // subject are escaped.
  QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
  EXPECT_EQ(o["subject"].toString(), "Quarterly \"report\"");
  EXPECT_EQ(o["cover"].toObject()["page"].toString(), "formal.cov");
  EXPECT_EQ(o["attachments"].toArray().size(), 2);
  QJsonObject delivery = o["recipients"].toArray()[0].toObject()["delivery"].toObject();
  EXPECT_EQ(delivery["mode"].toString(), "scheduled");
  EXPECT_EQ(delivery["time"].toString(), "00:00:00");
}

TEST(OutboxBackEnd, AnUnwritableFolderIsReportedNotIgnored) {
  QTemporaryDir dir;
  // A plain file sits where a parent folder is needed, so creating the outbox fails even for a
  // user with full rights.
  QFile blocker(dir.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  COutboxBackEnd outbox(dir.filePath("file/outbox").toStdString());
  SubmitOutcome outcome = outbox.Write(FaxJob{});
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.message.empty());
}

class SendfaxBackEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script_ = dir_.filePath("sendfax").toStdString();
    log_ = dir_.filePath("calls").toStdString();
    QFile f(QString::fromStdString(script_));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Records each argument on a line of its own, then exits with $FAIL (0 by default).
    f.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + log_ +
             "'\necho --- >> '" + log_ + "'\nexit ${FAIL:-0}\n")
                .c_str());
    // Closed before it is used: the text must have left the buffer, and Linux will not execute a
    // file still open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QStringList Logged() {
    QFile f(QString::fromStdString(log_));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  static FaxJob Job() {
    FaxJob job;
    // In a shell this subject would need quoting: the semicolon would start a new command and $(x)
    // would be run. The space in the file name below would split it in two.
    job.subject = "a; b $(x)";
    job.attachments = {"/tmp/one file.txt"};
    FaxRecipient r;
    r.name = "Ann Smith";
    r.number = "555-0100";
    job.recipients = {r};
    return job;
  }
  QTemporaryDir dir_;
  std::string script_, log_;
};

TEST_F(SendfaxBackEndTest, EachValueIsOneArgument) {
  FaxJob job = Job();
  job.recipients[0].delivery = {DeliveryMode::Scheduled, "2026-12-24", "09:30:00"};
  SubmitOutcome outcome = faxtest::SubmitAndWait(CSendfaxBackEnd(script_), job);
  ASSERT_TRUE(outcome.ok) << outcome.message;
  // The stored date 2026-12-24 and time 09:30:00 become one argument, "09:30 12/24/26", space
  // included. The single closing --- shows there was one run.
  EXPECT_EQ(Logged(), (QStringList{"-n", "-r", "a; b $(x)", "-a", "09:30 12/24/26", "-d",
                                   "Ann Smith@555-0100", "/tmp/one file.txt", "---"}));
}

TEST_F(SendfaxBackEndTest, ABadNumberStopsTheWholeJobBeforeAnythingRuns) {
  FaxJob job = Job();
  FaxRecipient second;
  second.name = "Mallory";
  second.number = "555; reboot";
  // The good recipient comes first, so an empty log proves the numbers are all checked before the
  // first command starts.
  job.recipients.push_back(second);
  SubmitOutcome outcome = faxtest::SubmitAndWait(CSendfaxBackEnd(script_), job);
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.message.find("555; reboot"), std::string::npos);
  EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(SendfaxBackEndTest, ArgumentsForEachKindOfFax) {
  struct Case {
    const char* name;
    FaxJob job;
    QStringList args;  // empty: refused
  };
  FaxJob cover = Job();
  cover.sendCover = true;
  cover.coverPage = "formal.cov";
  cover.coverMessage = "Hi";
  // Copied with coverPage still set, so the expected arguments show that the quick cover wins and
  // no -C is given.
  FaxJob quick = cover;
  quick.quickCover = true;
  FaxJob offPeak = Job();
  offPeak.recipients[0].delivery.mode = DeliveryMode::OffPeak;
  FaxJob hold = Job();
  hold.recipients[0].delivery.mode = DeliveryMode::Hold;
  FaxJob atName = Job();
  // Name and number travel as name@number, so an @ inside the name would move the split; the
  // number then goes alone.
  atName.recipients[0].name = "x@evil";
  FaxJob prefixed = Job();
  prefixed.dialPrefix = "9,";
  prefixed.printFile = "/tmp/print.ps";
  Case cases[] = {
      {"named cover", cover,
       {"-C", "formal.cov", "-c", "Hi", "-r", "a; b $(x)", "-d", "Ann Smith@555-0100",
        "/tmp/one file.txt"}},
      {"quick cover", quick,
       {"-c", "Hi", "-r", "a; b $(x)", "-d", "Ann Smith@555-0100", "/tmp/one file.txt"}},
      {"off-peak", offPeak,
       {"-n", "-r", "a; b $(x)", "-P", "bulk", "-d", "Ann Smith@555-0100", "/tmp/one file.txt"}},
      {"hold cannot go this way", hold, {}},
      {"a name with @ is left out", atName,
       {"-n", "-r", "a; b $(x)", "-d", "555-0100", "/tmp/one file.txt"}},
      {"prefix and print item", prefixed,
       {"-n", "-r", "a; b $(x)", "-d", "Ann Smith@9,555-0100", "/tmp/print.ps",
        "/tmp/one file.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    QStringList got;
    for (const std::string& a : CSendfaxBackEnd::Arguments(c.job, c.job.recipients[0], &error))
      got << QString::fromStdString(a);
    EXPECT_EQ(got, c.args);
    // An empty list and an error must come together: neither arguments with an error nor a silent
    // refusal passes.
    EXPECT_EQ(error.empty(), !c.args.isEmpty());
  }
}

TEST_F(SendfaxBackEndTest, ACoverPageAloneDoesNotWaitForADocumentOnInput) {
  // sendfax reads the document from its standard input when no file is named.
  QString reader = dir_.filePath("sendfax-reading");
  QFile f(reader);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // cat ends when its input does, so this script hangs if the command is started with an input
  // that stays open.
  f.write("#!/bin/sh\ncat > /dev/null\n");
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  FaxJob job = Job();
  job.attachments.clear();
  job.sendCover = true;
  job.quickCover = true;
  job.coverMessage = "Hi";
  SubmitOutcome outcome = faxtest::SubmitAndWait(CSendfaxBackEnd(reader.toStdString(), 10000), job);
  EXPECT_TRUE(outcome.ok) << outcome.message;
}

TEST_F(SendfaxBackEndTest, AFailingCommandIsAFailedSend) {
  qputenv("FAIL", "3");
  SubmitOutcome outcome = faxtest::SubmitAndWait(CSendfaxBackEnd(script_), Job());
  // The script inherits the variable from this process; it is cleared at once so later runs exit
  // with 0 again.
  qunsetenv("FAIL");
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(faxtest::SubmitAndWait(CSendfaxBackEnd(dir_.filePath("missing").toStdString()), Job()).ok);
}

}  // namespace
