// Names and numbers: splitting, composing dial texts, the dial-character check and the
// recipient page's number texts.

#include <gtest/gtest.h>

#include "faxhost/dialing/DialingLocation.h"
#include "faxhost/dialing/PhoneNumbers.h"
#include "faxwizard/NumberText.h"

using namespace faxtide;

namespace {

// Without a comma the last word is the last name and everything before it the first name; with a
// comma the order is turned round. A single word counts as a first name, and extra spaces are
// dropped.
TEST(SplitPersonName, SplitsFirstAndLastName) {
  struct Case {
    const char* name;
    const char* first;
    const char* last;
  } cases[] = {
      {"Ann Smith", "Ann", "Smith"},
      {"Smith, Ann", "Ann", "Smith"},
      {"Mary Ann  Smith", "Mary Ann", "Smith"},
      {"  Madonna ", "Madonna", ""},
      {"", "", ""},
      {"Zoë Ångström", "Zoë", "Ångström"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand, so a part that should be empty passes only if SplitPersonName really
    // clears it.
    std::string first = "x", last = "x";
    SplitPersonName(c.name, &first, &last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

// A part is split off only where the writing marks it. "+33 123456" has one gap, so it gives a
// country and a local number but no area. "+4420794609" has none, so nobody can say where the
// country code ends, and it stays whole, plus sign included. "555-123-4567" has neither a plus nor
// brackets and is not split either.
TEST(SplitPhoneNumber, SplitsOnlyWhatTheWritingShows) {
  struct Case {
    const char* number;
    const char* country;
    const char* area;
    const char* local;
    const char* extension;
  } cases[] = {
      {"+1 (555) 123-4567", "1", "555", "123-4567", ""},
      {"+1 (555) 123-4567 x12", "1", "555", "123-4567", "12"},
      {"+44 20 7946 0958", "44", "20", "7946 0958", ""},
      {"+49-30-1234567", "49", "30", "1234567", ""},
      {"+33 123456", "33", "", "123456", ""},
      {"(555) 123-4567", "", "555", "123-4567", ""},
      {"555-1234 ext. 7", "", "", "555-1234", "7"},
      {"555-123-4567", "", "", "555-123-4567", ""},
      {"+4420794609", "", "", "+4420794609", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    std::string country, area, local, extension;
    SplitPhoneNumber(c.number, &country, &area, &local, &extension);
    EXPECT_EQ(country, c.country);
    EXPECT_EQ(area, c.area);
    EXPECT_EQ(local, c.local);
    EXPECT_EQ(extension, c.extension);
  }
}

// The location that the calls start from. Its outside prefix "9," appears in none of the expected
// dial texts, so ComposeDialString leaves adding it to others.
CDialingLocation Boston() {
  CDialingLocation here;
  here.name = "Boston";
  here.countryCode = "1";
  here.areaCode = "617";
  here.outsidePrefix = "9,";
  return here;
}

TEST(ComposeDialString, PicksTheKindOfCallFromTheLocationOrTheChoice) {
  // With options 0 the codes are compared with the location: 617 is home and becomes local, 212
  // gets the trunk "1", and country 44 gets "011". An empty country counts as the home country.
  // With kDialChoice the flags decide instead, even against the codes, and kDialChoice without a
  // local or long-distance flag means international.
  struct Case {
    const char* name;
    const char* country;
    const char* area;
    const char* local;
    unsigned options;
    const char* dial;
  } cases[] = {
      {"same area is local", "1", "617", "555-0100", 0, "555-0100"},
      {"no codes is local", "", "", "555-0100", 0, "555-0100"},
      {"other area is long distance", "1", "212", "555-0100", 0, "1 212 555-0100"},
      {"area without country is long distance", "", "212", "555-0100", 0, "1 212 555-0100"},
      {"other country is international", "44", "20", "7946 0958", 0, "011 44 20 7946 0958"},
      {"choice: local", "1", "212", "555-0100", kDialChoice | kDialAsLocal, "555-0100"},
      {"choice: local keeping the area", "1", "617", "555-0100",
       kDialChoice | kDialAsLocal | kDialKeepAreaCode, "617 555-0100"},
      {"choice: long distance", "1", "617", "555-0100", kDialChoice | kDialAsLongDistance,
       "1 617 555-0100"},
      {"choice: long distance without trunk", "1", "212", "555-0100",
       kDialChoice | kDialAsLongDistance | kDialNoTrunkPrefix, "212 555-0100"},
      {"choice: international", "1", "212", "555-0100", kDialChoice, "011 1 212 555-0100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dial;
    EXPECT_TRUE(ComposeDialString(c.country, c.area, c.local, c.options, Boston(), &dial));
    EXPECT_EQ(dial, c.dial);
  }
}

TEST(ComposeDialString, RefusesRatherThanCuttingANumber) {
  // Starts with an old text, because a refusal must also empty the output; a caller that overlooks
  // the false would otherwise dial the previous number.
  std::string dial = "old";
  EXPECT_FALSE(ComposeDialString("1", "617", "", 0, Boston(), &dial)) << "no local number";
  EXPECT_EQ(dial, "");
  // Exactly as long as the limit allows, so it passes as a local call. As an international call
  // "011 44 20 " puts 10 more characters in front, and the whole is refused instead of being
  // shortened to a wrong number.
  std::string longLocal(kMaxDialString, '5');
  EXPECT_TRUE(ComposeDialString("", "", longLocal, 0, Boston(), &dial));
  EXPECT_FALSE(ComposeDialString("44", "20", longLocal, 0, Boston(), &dial))
      << "prefixes push the dial text past the limit";
  EXPECT_EQ(dial, "");
}

TEST(IsDialString, AcceptsOnlyWhatAModemDials) {
  // Spaces and hyphens are allowed inside a number but are not enough alone, so "   " and "-"
  // fail. One character that cannot be dialled, such as ";", "$", "/" or a line break, refuses the
  // whole text; it is not just left out.
  struct Case {
    const char* number;
    bool ok;
  } cases[] = {
      {"555-0100", true},      {"+1 (617) 555-0100", true}, {"9,,555 0100", true},
      {"*67 555.0100#", true}, {"W5550100", true},           {"", false},
      {"   ", false},          {"-", false},                 {"555;rm -rf", false},
      {"555\n0100", false},    {"$(reboot)", false},         {"-o/etc/passwd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDialString(c.number), c.ok) << c.number;
}

TEST(RecipientNumberText, ComposesSplitNumbersAndStripsThePrefix) {
  // The plus sign appears as soon as there is a country or an area code, so an area alone gives
  // "+(555) 123-4567". With a local number alone there is no plus.
  struct Compose {
    const char* country;
    const char* area;
    const char* local;
    const char* text;
  } composed[] = {
      {"1", "555", "123-4567", "+1 (555) 123-4567"},
      {"", "555", "123-4567", "+(555) 123-4567"},
      {"44", "", "7946 0958", "+44 7946 0958"},
      {"", "", "123-4567", "123-4567"},
      {"", "", "", ""},
  };
  for (const Compose& c : composed)
    EXPECT_EQ(pagewing::ComposeSplitNumber(c.country, c.area, c.local), c.text);

  // The prefix is removed at the start of the number and nowhere else: "19,555" contains "9," but
  // keeps it. A number that is nothing but the prefix becomes empty, and an empty prefix changes
  // nothing.
  struct Strip {
    const char* number;
    const char* prefix;
    const char* rest;
  } stripped[] = {
      {"9,555-0100", "9,", "555-0100"},
      {"9,", "9,", ""},
      {"555-0100", "9,", "555-0100"},
      {"19,555", "9,", "19,555"},
      {"555-0100", "", "555-0100"},
  };
  for (const Strip& s : stripped)
    EXPECT_EQ(pagewing::StripPrefix(s.number, s.prefix), s.rest) << s.number;
}

}  // namespace
