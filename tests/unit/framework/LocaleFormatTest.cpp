/*
 * Checks how numbers, file sizes and dates are written for a named locale, including values beyond
 * 32 bits.
 */
#include "framework/text/LocaleFormat.h"
#include "framework/text/ResText.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(LocaleFormat, IntegersAreGroupedAsTheLocaleGroupsThem) {
  struct Case {
    const char* locale;
    std::uint64_t value;
    const char* text;
  } cases[] = {
      {"en_US", 0, "0"},
      {"en_US", 999, "999"},
      {"en_US", 1234567, "1,234,567"},
      {"de_DE", 1234567, "1.234.567"},
      {"en_US", 18446744073709551615ull, "18,446,744,073,709,551,615"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CLocaleFormat(c.locale).Integer(c.value), c.text) << c.locale << " " << c.value;
  }
}

// Sizes round up to whole kilobytes: 1024 bytes give 1 and 1025 give 2, while 0 stays 0. The
// number is grouped first and then placed into text 55.
TEST(LocaleFormat, SizesCountEveryStartedKilobyte) {
  const CLocaleFormat format("en_US");
  struct Case {
    std::uint64_t bytes;
    const char* kilobytes;
  } cases[] = {
      {0, "0"},
      {1, "1"},
      {1024, "1"},
      {1025, "2"},
      {4294967295ull, "4,194,304"},
      {4294967297ull, "4,194,305"},           // past 4 GiB nothing wraps
      {5ull * 1024 * 1024 * 1024, "5,242,880"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format.Size(c.bytes), FormatResText(55, {c.kilobytes})) << c.bytes;
  }
}

TEST(LocaleFormat, DatesUseTheShortDateAndTimeOfTheLocale) {
  const CLocaleFormat german("de_DE");
  EXPECT_EQ(german.DateTime(0, true), "01.01.70 00:00");
  // The expected texts are in UTC, where this moment is 22:13:20; the seconds are dropped.
  EXPECT_EQ(german.DateTime(1700000000, true), "14.11.23 22:13");
  EXPECT_EQ(german.DateTime(4000000000ll, true), "02.10.96 07:06");  // past 2038
  // No calendar date can be given for this value, so the result is empty.
  EXPECT_EQ(german.DateTime(INT64_MAX, true), "");
}

}  // namespace
