// Packed dates and times, and the text forms of the time and date controls.

#include <gtest/gtest.h>

#include "faxhost/datetime/PackedDateTime.h"
#include "faxhost/datetime/TimeDateControls.h"

using namespace faxtide;

namespace {

// A date in the order day, month, year, which is also the order of the arguments of PackDate and
// UnpackDate.
struct DateCase {
  const char* name;
  int day, month, year;
  bool valid;
};

TEST(PackedDate, PacksRealDatesAndRefusesTheRest) {
  // The range is 128 years, 1980 to 2107, with both ends included. 2000 is a leap year because it
  // divides by 400; 2100 is not, so its 29 February is refused.
  const DateCase cases[] = {
      {"first day of the range", 1, 1, 1980, true},
      {"last day of the range", 31, 12, 2107, true},
      {"leap day", 29, 2, 2024, true},
      {"leap day of a century leap year", 29, 2, 2000, true},
      {"no leap day in 2100", 29, 2, 2100, false},
      {"no 31st of April", 31, 4, 2026, false},
      {"before 1980", 31, 12, 1979, false},
      {"after 2107", 1, 1, 2108, false},
      {"month 0", 1, 0, 2026, false},
      {"month 13", 1, 13, 2026, false},
      {"day 0", 0, 5, 2026, false},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.name);
    uint16_t packed = PackDate(c.day, c.month, c.year);
    if (!c.valid) {
      // A refusal and "not set" share the value 0, so a caller cannot tell a wrong date from a
      // missing one by the result.
      EXPECT_EQ(packed, 0);
      continue;
    }
    ASSERT_NE(packed, 0) << "a valid date must never pack to the 'not set' value";
    int d = 0, m = 0, y = 0;
    ASSERT_TRUE(UnpackDate(packed, &d, &m, &y));
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(y, c.year);
  }
}

TEST(PackedDate, NotSetAndGarbageDoNotUnpack) {
  int d = -1, m = -1, y = -1;
  // By the shifts written here, the second value is day 31 in month 0. The day alone looks
  // possible, so UnpackDate has to check the month as well.
  for (uint16_t bad : {uint16_t{0}, uint16_t{0x001F << 0 | 0 << 5}, uint16_t{0xFFFF}}) {
    EXPECT_FALSE(UnpackDate(bad, &d, &m, &y)) << bad;
    EXPECT_EQ(d, -1) << "parts stay untouched";
  }
}

TEST(PackedDate, LaterDatesPackToLargerValues) {
  // The earlier date has the larger day and month, so this holds only if the year weighs most,
  // then the month, then the day. Packed dates can then be compared as plain numbers.
  EXPECT_LT(PackDate(31, 12, 2025), PackDate(1, 1, 2026));
  EXPECT_LT(PackDate(30, 4, 2026), PackDate(1, 5, 2026));
}

// Seconds need a field for the way back because packing keeps steps of two seconds: 10:30:15 comes
// back as 10:30:14, and 23:59:59 as 23:59:58.
struct TimeCase {
  const char* name;
  int hour, minute, second;
  int backSecond;  // what unpacking gives for the seconds
  bool valid;
};

TEST(PackedTime, PacksEveryTimeOfDayIncludingMidnight) {
  const TimeCase cases[] = {
      {"midnight", 0, 0, 0, 0, true},
      {"one second after midnight rounds down", 0, 0, 1, 0, true},
      {"noon", 12, 0, 0, 0, true},
      {"last two seconds of the day", 23, 59, 59, 58, true},
      {"odd seconds round down", 10, 30, 15, 14, true},
      {"hour 24", 24, 0, 0, 0, false},
      {"minute 60", 10, 60, 0, 0, false},
      {"second 60", 10, 0, 60, 0, false},
      {"negative", -1, 0, 0, 0, false},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    uint16_t packed = PackTime(c.hour, c.minute, c.second);
    if (!c.valid) {
      EXPECT_EQ(packed, 0);
      continue;
    }
    ASSERT_NE(packed, 0) << "midnight must not look like 'not set'";
    int h = -1, m = -1, s = -1;
    ASSERT_TRUE(UnpackTime(packed, &h, &m, &s));
    EXPECT_EQ(h, c.hour);
    EXPECT_EQ(m, c.minute);
    EXPECT_EQ(s, c.backSecond);
  }
  int h, m, s;
  EXPECT_FALSE(UnpackTime(0, &h, &m, &s));
  // A day has 86400 / 2 = 43200 two-second steps. As 0 is taken by "not set", the steps fit 1 to
  // 43200, and 43201 is the first value too large.
  EXPECT_FALSE(UnpackTime(43201, &h, &m, &s)) << "past the end of the day";
}

struct ParseCase {
  const char* text;
  bool ok;
  int a, b, c;  // hour, minute, second or day, month, year
};

TEST(TimeControl, ParsesTheUsualWaysOfWritingATime) {
  // Seconds may be missing and count as 0. The hour may have one digit, but "10:5" shows that the
  // minutes need two. With AM or PM, 12 AM is hour 0, 12 PM stays 12 and 1 PM is 13, while 13 PM
  // is refused.
  const ParseCase cases[] = {
      {"14:05:09", true, 14, 5, 9},  {"9:30", true, 9, 30, 0},
      {" 07:00:00 ", true, 7, 0, 0}, {"12:00 AM", true, 0, 0, 0},
      {"12:15 pm", true, 12, 15, 0}, {"1:00:30 PM", true, 13, 0, 30},
      {"13:00 PM", false, 0, 0, 0},  {"24:00", false, 0, 0, 0},
      {"10:61", false, 0, 0, 0},     {"", false, 0, 0, 0},
      {"noon", false, 0, 0, 0},      {"10:5", false, 0, 0, 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    int h = -1, m = -1, s = -1;
    ASSERT_EQ(CTimeControl::Parse(c.text, &h, &m, &s), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(h, c.a);
    EXPECT_EQ(m, c.b);
    EXPECT_EQ(s, c.c);
  }
  EXPECT_EQ(CTimeControl::Format(0, 0, 0), "00:00:00");
  EXPECT_EQ(CTimeControl::Format(9, 5, 3), "09:05:03");
}

TEST(DateControl, ParsesIsoAndSlashDatesAndKeepsEarlyYears) {
  // With slashes the month comes first, so "1/2/85" is 2 January. Two-digit years go to either
  // century: 26 is 2026 and 85 is 1985. The year 1975 is read correctly although PackDate refuses
  // it, so a parsed date is not yet one that can be packed.
  const ParseCase cases[] = {
      {"2026-12-24", true, 24, 12, 2026}, {"2026-1-5", true, 5, 1, 2026},
      {"12/24/2026", true, 24, 12, 2026}, {"12/24/26", true, 24, 12, 2026},
      {"1/2/85", true, 2, 1, 1985},       {"1975-06-01", true, 1, 6, 1975},
      {"2026-13-01", false, 0, 0, 0},     {"2026-02-32", false, 0, 0, 0},
      {"tomorrow", false, 0, 0, 0},       {"", false, 0, 0, 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    int d = -1, m = -1, y = -1;
    ASSERT_EQ(CDateControl::Parse(c.text, &d, &m, &y), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(d, c.a);
    EXPECT_EQ(m, c.b);
    EXPECT_EQ(y, c.c);
  }
  // The arguments are day, month, year, but the text has the year first: 1, 2, 1980 is 1 February.
  EXPECT_EQ(CDateControl::Format(1, 2, 1980), "1980-02-01");
}

}  // namespace
