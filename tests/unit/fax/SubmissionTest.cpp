// The calls that hand a finished wizard to the send-fax object, in their order, checked
// against the real object and the job it records.

#include <gtest/gtest.h>

#include "faxhost/datetime/PackedDateTime.h"
#include "faxwizard/Submission.h"
#include "faxwizard/Summary.h"
#include "tests/unit/fax/FaxTestSupport.h"

using namespace faxtide;
using pagewing::FillSendFaxObject;
using pagewing::SubmissionInput;
using pagewing::SubmissionOutcome;
using Calls = std::vector<std::string>;

namespace {

// Fills a send-fax object from wizard answers and checks two things: the trace of calls made, and
// the job the recorder received. Submit creates the object, lets FillSendFaxObject work on it,
// sends when the filling worked, and returns the trace as text such as 4("555-0100"), a member
// number with its arguments. The expected traces fix both the calls and their order: subject and
// cover first, then attachments, then recipients with their delivery. EntryCalls and Join build
// the long stretches that hand over phonebook ids.
class SubmissionTest : public ::testing::Test {
 protected:
  explicit SubmissionTest(size_t maxRecipients = 100) : fx_(maxRecipients) {
    // The fax program's viewer is a window; here every preview is let go.
    StartSendFaxServer({&fx_.Phonebook(), maxRecipients, [](const FaxJob&) { return true; }});
  }

  // Fills a new object, sends it when the filling worked, and gives the calls made.
  Calls Submit(const SubmissionInput& in, SubmissionOutcome* outcome = nullptr) {
    // Kept beside the driver so the recorded calls can be read after the send. The static cast
    // relies on this program id naming a CSendFaxObject.
    auto object = std::static_pointer_cast<CSendFaxObject>(CreateAutomationObject(kSendFaxProgId));
    CDispatchDriver fax(object);
    SubmissionOutcome out = FillSendFaxObject(in, fax, &fx_.Phonebook());
    // A failed filling skips the send, and sendResult_ keeps its earlier value, -1 in a test's
    // first Submit.
    if (!out.fillFailed) sendResult_ = fax.Call(kMemberSend).Short(-1);
    if (outcome) *outcome = out;
    return faxtest::Describe(object->Job().calls);
  }
  static Calls EntryCalls(const EntryId& id) {
    // An 8-byte id gives nine calls: the length, then one call for each byte with its index.
    Calls calls{"64(" + std::to_string(id.size()) + ")"};
    for (size_t i = 0; i < id.size(); ++i)
      calls.push_back("62(" + std::to_string(i) + "," + std::to_string(id[i]) + ")");
    return calls;
  }
  static Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }

  faxtest::FaxFixture fx_;
  int sendResult_ = -1;
};

TEST_F(SubmissionTest, TypedRecipientWithCoverPageAttachmentsAndASchedule) {
  std::string a = fx_.MakeFile("a.txt"), b = fx_.MakeFile("b.txt");
  SubmissionInput in;
  in.pageTwoShown = true;
  in.subject = "Plans";
  in.coverChecked = true;
  // Index 1 picks "formal.cov" from the list, sent by name as member 43; the quick page at index 0
  // goes as 41(1) in the next test.
  in.coverIndex = 1;
  in.coverPageList = {"Quick Cover Page", "formal.cov"};
  in.pageThreeShown = true;
  in.fileLines = {a, b};
  in.deliveryMode = pagewing::kScheduled;
  in.packedDate = PackDate(24, 12, 2026);
  in.packedTime = PackTime(0, 0, 0);
  in.to = "Ann Smith";
  in.numberText = "555-0100";
  in.pageFourShown = true;
  in.preview = true;
  // The empty message still goes out, as a single space, and the packed values come out as
  // "12/24/26" and "00:00:00".
  EXPECT_EQ(Submit(in),
            (Calls{"6(\"Plans\")", "60(1)", "43(\"formal.cov\")", "8(\" \")", "38(\"" + a + "\")",
                   "38(\"" + b + "\")", "2(\"Ann Smith\")", "4(\"555-0100\")",
                   "21(\"12/24/26\")", "19(\"00:00:00\")", "69(1)", "10()"}));
  ASSERT_EQ(sendResult_, 0);
  const FaxJob& job = fx_.Recorder().sent.at(0);
  ASSERT_EQ(job.recipients.size(), 1u);
  EXPECT_EQ(job.recipients[0].delivery.mode, DeliveryMode::Scheduled);
  EXPECT_EQ(job.recipients[0].delivery.date, "2026-12-24");
  EXPECT_EQ(job.recipients[0].delivery.time, "00:00:00") << "midnight is a time, not 'now'";
  EXPECT_EQ(job.coverPage, "formal.cov");
  EXPECT_EQ(job.attachments, (std::vector<std::string>{a, b}));
  EXPECT_TRUE(job.preview);
}

TEST_F(SubmissionTest, BlanksNamesAndTheQuickCoverPage) {
  struct Case {
    const char* name;
    SubmissionInput in;
    Calls calls;
  };
  SubmissionInput unnamed;
  // Without a name the number stands in for it, as "Fax#555-0100", and the empty subject goes as a
  // space.
  unnamed.numberText = "555-0100";
  SubmissionInput quick;
  quick.pageTwoShown = true;
  quick.coverChecked = true;
  quick.coverPageList = {"Quick Cover Page"};
  quick.message = "See you";
  quick.to = "Bo";
  quick.numberText = "1";
  SubmissionInput noCover = quick;
  // The message is still filled in; with the cover unchecked it must not be sent.
  noCover.coverChecked = false;
  Case cases[] = {
      {"pages not shown, no name", unnamed,
       {"6(\" \")", "60(0)", "2(\"Fax#555-0100\")", "4(\"555-0100\")", "10()"}},
      {"quick cover page", quick,
       {"6(\" \")", "60(1)", "41(1)", "8(\"See you\")", "2(\"Bo\")", "4(\"1\")", "10()"}},
      {"no cover: no message", noCover, {"6(\" \")", "60(0)", "2(\"Bo\")", "4(\"1\")", "10()"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Submit(c.in), c.calls) << c.name;
}

TEST_F(SubmissionTest, TwoPhonebookEntriesOffPeakEachGetTheirOwnDelivery) {
  EntryId ann = fx_.Phonebook().AddPerson(fx_.Folder(), "Ann", "", "", "555-0100");
  EntryId bob = fx_.Phonebook().AddPerson(fx_.Folder(), "Bob", "", "", "555-0199");
  EntryId team = fx_.Phonebook().AddGroup(fx_.Folder(), "Team", {ann, bob});
  SubmissionInput in;
  in.pageThreeShown = true;
  in.deliveryMode = pagewing::kOffPeak;
  in.kind = 1;
  in.pickedEntries = {ann, team};
  // The delivery is repeated for each entry before its 48(), so the second does not depend on what
  // the first one set.
  EXPECT_EQ(Submit(in), Join({{"6(\" \")", "60(0)"}, EntryCalls(ann), {"67()", "23(1)", "48()"},
                              EntryCalls(team), {"66()", "23(1)", "48()", "10()"}}));
  const FaxJob& job = fx_.Recorder().sent.at(0);
  ASSERT_EQ(job.recipients.size(), 3u) << "Ann, and the group's two members";
  for (const FaxRecipient& r : job.recipients)
    EXPECT_EQ(r.delivery.mode, DeliveryMode::OffPeak) << r.name;
}

TEST_F(SubmissionTest, AnEntryThatNoLongerOpensIsSkipped) {
  EntryId ann = fx_.Phonebook().AddPerson(fx_.Folder(), "Ann", "", "", "555-0100");
  SubmissionInput in;
  in.kind = 1;
  // Row 4242 has no entry. It leaves no call in the trace, not even a length, and counts as
  // skipped, not refused.
  in.pickedEntries = {CPhonebook::MakeEntryId(4242), ann};
  SubmissionOutcome outcome;
  EXPECT_EQ(Submit(in, &outcome),
            Join({{"6(\" \")", "60(0)"}, EntryCalls(ann), {"67()", "48()", "10()"}}));
  EXPECT_FALSE(outcome.recipientsRefused);
  EXPECT_EQ(outcome.recipientsAdded, 1);
}

TEST_F(SubmissionTest, APrintItemsLineIsNeverSentAsAnAttachment) {
  std::string a = fx_.MakeFile("a.txt");
  SubmissionInput in;
  in.pageThreeShown = true;
  in.printItem = true;
  // The first line is a label, not a path. Sent as an attachment it would be refused and stop the
  // filling.
  in.fileLines = {"ITEM TO PRINT", a};
  in.numberText = "1";
  Calls calls = Submit(in);
  EXPECT_EQ(calls, (Calls{"6(\" \")", "60(0)", "38(\"" + a + "\")", "2(\"Fax#1\")", "4(\"1\")",
                          "10()"}));
}

TEST_F(SubmissionTest, AFailedCallStopsTheFillingSoNothingHalfDoneIsSent) {
  SubmissionInput in;
  in.pageThreeShown = true;
  in.fileLines = {fx_.Dir() + "/missing.txt"};
  in.to = "Ann";
  in.numberText = "555-0100";
  SubmissionOutcome outcome;
  Calls calls = Submit(in, &outcome);
  EXPECT_TRUE(outcome.fillFailed);
  // The refused attachment is the last call in the trace: no recipient and no closing 10() follow.
  EXPECT_EQ(calls, (Calls{"6(\" \")", "60(0)", "38(\"" + fx_.Dir() + "/missing.txt\")"}));
  EXPECT_TRUE(fx_.Recorder().sent.empty());
}

class RefusingSubmissionTest : public SubmissionTest {
 protected:
  RefusingSubmissionTest() : SubmissionTest(1) {}
};

TEST_F(RefusingSubmissionTest, AnEntryThatCannotBeAddedEndsTheAddingAndTheRestStay) {
  EntryId ann = fx_.Phonebook().AddPerson(fx_.Folder(), "Ann", "", "", "555-0100");
  EntryId bob = fx_.Phonebook().AddPerson(fx_.Folder(), "Bob", "", "", "555-0199");
  EntryId cy = fx_.Phonebook().AddPerson(fx_.Folder(), "Cy", "", "", "555-0150");
  SubmissionInput in;
  in.kind = 1;
  in.pickedEntries = {ann, bob, cy};
  in.pageFourShown = true;
  SubmissionOutcome outcome;
  // With room for one recipient Ann fits. Adding Bob ends at his length call, 64(8), and Cy is not
  // tried; the filling still goes on with 69(0) for the page shown, and the job is sent with Ann
  // alone.
  EXPECT_EQ(Submit(in, &outcome), Join({{"6(\" \")", "60(0)"}, EntryCalls(ann),
                                        {"67()", "48()", "64(8)", "69(0)", "10()"}}));
  EXPECT_TRUE(outcome.recipientsRefused);
  EXPECT_FALSE(outcome.fillFailed);
  EXPECT_EQ(outcome.recipientsAdded, 1);
  ASSERT_EQ(fx_.Recorder().sent.size(), 1u);
  EXPECT_EQ(fx_.Recorder().sent[0].recipients.size(), 1u);
}

}  // namespace
