/*
 * Tables of inputs and exact results pin down how text from outside is made fit for URLs and file
 * names. Escaping and unescaping are checked one by one and then against each other over all byte
 * values. The two name functions differ: SanitizeFileName drops characters and keeps the rest,
 * while SafeLocalName also cuts a path to its last component and may refuse it.
 */
#include "framework/text/SafeLocalName.h"
#include "framework/text/TextHelpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(TextHelpers, UrlEscapeCases) {
  struct Case {
    // A std::string, not a char pointer, so that the zero byte in the last case keeps its length
    // of one.
    std::string text;
    const char* escaped;
  } cases[] = {
      {" ", "%20"},
      {"/", "%2F"},
      {"~", "%7E"},
      {"%", "%25"},
      {"azAZ09$-_.+!*'(),", "azAZ09$-_.+!*'(),"},
      {"\xC3\xA4", "%C3%A4"},
      {std::string("\0", 1), "%00"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEscape(c.text), c.escaped) << c.escaped;
}

TEST(TextHelpers, UrlUnescapeCases) {
  // Malformed escapes shrink and never fail: "%%" gives one percent sign, "%zz" vanishes whole,
  // and a cut-off "%4" at the end is dropped. Reading goes left to right, so "%%%41" is "%%" and
  // then "%41", giving "%A".
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"a%2fb", "a/b"}, {"a%2Fb", "a/b"}, {"a%%b", "a%b"}, {"a%zzb", "ab"},
      {"a%", "a"},      {"a%4", "a"},     {"%41%42", "AB"}, {"no escapes", "no escapes"},
      {"%%%41", "%A"},  {"a%%", "a%"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlUnescape(c.text), c.plain) << c.text;
}

TEST(TextHelpers, EveryByteSurvivesEscapingAndUnescaping) {
  std::string all;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string escaped = UrlEscape(all);
  for (char c : escaped) {
    EXPECT_TRUE(static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F);
  }
  EXPECT_EQ(UrlUnescape(escaped), all);
}

TEST(TextHelpers, SanitizeFileNameCases) {
  // A C1 control takes two bytes in UTF-8 and goes as a pair (C2 85), while the letter C3 A4 stays
  // whole.
  struct Case {
    std::string text;
    const char* clean;
  } cases[] = {
      {"Report: 100%?", "Report 100"},
      {"a*b?c\"d'e#f%g;h/i\\j:k", "abcdefghijk"},
      {"tab\there\x7F\x01", "tabhere"},
      {"C1\xC2\x85gone", "C1gone"},
      {"Umlaut \xC3\xA4 stays", "Umlaut \xC3\xA4 stays"},
  };
  for (const auto& c : cases) EXPECT_EQ(SanitizeFileName(c.text), c.clean) << c.clean;
}

TEST(SafeLocalName, OutsideNamesBecomeOneHarmlessComponent) {
  // Both slash kinds separate components, and the checks for empty, "." and ".." come after
  // controls are removed. That order is why ".\x01." is refused: without its control it is "..".
  // "dir/" is refused too, as its last component is empty; it does not fall back to "dir".
  struct Case {
    std::string outside;
    std::optional<std::string> local;
  } cases[] = {
      {"report.txt", "report.txt"},
      {"/etc/passwd", "passwd"},
      {"a/../b", "b"},
      {"..", std::nullopt},
      {".", std::nullopt},
      {"dir/..", std::nullopt},
      {"dir/", std::nullopt},
      {"", std::nullopt},
      {"\\\\", std::nullopt},
      {"C:\\Windows\\evil.exe", "evil.exe"},
      {"back\\..\\..", std::nullopt},
      {"new\nline\r.txt", "newline.txt"},
      {std::string("nul\0byte", 8), "nulbyte"},
      {"\x1b[31mred", "[31mred"},
      {"\x01\x02", std::nullopt},
      {".\x01.", std::nullopt},  // ".." once the control is gone
      {"C1\xC2\x9B.txt", "C1.txt"},
      {"caf\xC3\xA9:v1.txt", "caf\xC3\xA9:v1.txt"},
      {"...", "..."},
      {" ", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outside);
    EXPECT_EQ(SafeLocalName(c.outside), c.local);
  }
}

}  // namespace
