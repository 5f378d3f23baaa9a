// When Finish may be pressed, and the summary page's texts.

#include <gtest/gtest.h>

#include "faxwizard/FinishRule.h"
#include "faxwizard/Summary.h"
#include "faxhost/datetime/PackedDateTime.h"

using namespace pagewing;

namespace {

// All eight combinations. Finish needs a valid number and, besides it, a cover page or something
// to send: {true, true, false} may finish with the cover alone, while {false, true, true} may not.
TEST(FinishRule, TruthTable) {
  struct Row {
    bool numberValid, coverChosen, somethingToSend, finish;
  } rows[] = {
      {false, false, false, false}, {false, false, true, false}, {false, true, false, false},
      {false, true, true, false},   {true, false, false, false}, {true, false, true, true},
      {true, true, false, true},    {true, true, true, true},
  };
  for (const Row& r : rows)
    EXPECT_EQ(FinishAllowed(r.numberValid, r.coverChosen, r.somethingToSend), r.finish)
        << r.numberValid << r.coverChosen << r.somethingToSend;
}

TEST(FinishRule, WhatMakesTheRecipientUsable) {
  // The first field says whether the number is entered in split parts. If so, the second field,
  // the local number, decides and the third is ignored; otherwise the third is looked at, and it
  // must hold more than the prefix in the fourth. "9," with the prefix "9," is thus no number, and
  // "9,555" is one. A picked group is valid either way.
  struct Case {
    const char* name;
    RecipientFields fields;
    bool valid;
  } cases[] = {
      {"nothing typed", {false, "", "", "", kTypedRecipient}, false},
      {"a number typed", {false, "", "555", "", kTypedRecipient}, true},
      {"only the prefix", {false, "", "9,", "9,", kTypedRecipient}, false},
      {"a number behind the prefix", {false, "", "9,555", "9,", kTypedRecipient}, true},
      {"a picked person", {false, "", "9,555", "9,", kPickedPerson}, true},
      {"a person without number", {false, "", "9,", "9,", kPickedPerson}, false},
      {"a group needs no number", {false, "", "9,", "9,", kPickedGroup}, true},
      {"split: local number", {true, "555", "", "", kTypedRecipient}, true},
      {"split: no local number", {true, "", "555", "", kTypedRecipient}, false},
      {"split: group", {true, "", "", "", kPickedGroup}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberValid(c.fields), c.valid) << c.name;
}

TEST(Summary, AttachmentsText) {
  // The item to print is itself one of the lines, so 3 lines with it read "Item to print + 2", and
  // 1 line has no "+ 0". Without it the plain count is shown, and nothing for zero.
  struct Case {
    bool printItem;
    int lines;
    const char* text;
  } cases[] = {
      {true, 3, "Item to print + 2"}, {true, 1, "Item to print"}, {false, 3, "3"},
      {false, 0, ""},                 {false, 1, "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(AttachmentSummary(c.printItem, c.lines), c.text);
}

TEST(Summary, DeliveryText) {
  // Midnight packs to a value other than 0, which is what keeps "scheduled" at 00:00:00 apart from
  // "scheduled without time".
  uint16_t date = faxtide::PackDate(24, 12, 2026), midnight = faxtide::PackTime(0, 0, 0);
  // A scheduled fax needs both a date and a time; if either is 0 the text is "Now". The same two
  // ready-made texts are passed for every row, so the mode and the packed values alone make the
  // difference.
  struct Case {
    const char* name;
    int mode;
    uint16_t date, time;
    const char* text;
  } cases[] = {
      {"now", kSendNow, 0, 0, "Now"},
      {"scheduled", kScheduled, date, midnight, "00:00:00 on 2026-12-24"},
      {"scheduled without date", kScheduled, 0, midnight, "Now"},
      {"scheduled without time", kScheduled, date, 0, "Now"},
      {"off-peak", kOffPeak, 0, 0, "Off-peak"},
      {"hold", kHoldInOutbox, 0, 0, "Hold in Outbox"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeliverySummary(c.mode, c.date, c.time, "2026-12-24", "00:00:00"), c.text) << c.name;
}

}  // namespace
