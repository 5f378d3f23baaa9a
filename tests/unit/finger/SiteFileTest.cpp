// The finger site file, byte for byte, and the files it refuses.
#include "finger/site/FingerSiteFile.h"
#include "finger/site/RecentSites.h"
#include "finger/site/SiteDirectory.h"
#include "framework/archive/ArchiveCodec.h"
#include "framework/settings/SettingsKey.h"
#include "tests/unit/framework/TempSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace finger {
namespace {

using ::testing::ElementsAre;

// Writes the one-byte length form, which holds for texts of up to 254 bytes. A length byte of 0xFF
// announces a longer form, so longer texts need LongText.
std::string Text(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }
// A text of any length, in the archive's longer length forms.
std::string LongText(const std::string& s) {
  std::string bytes;
  // The writer appends to the string it was given, so the encoded text is in bytes as soon as Text
  // returns.
  CArchiveWriter out(bytes);
  out.Text(s);
  return bytes;
}
// Lowest byte first, built by hand so that the expected files do not depend on the archive writer.
// 7979 is 0x1F2B and becomes 2B 1F 00 00.
std::string U32(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
          static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// The order is marker, version, address-only flag, then address, host and display name as texts,
// and last the site itself as host, port and user. The host is therefore stored twice, and both
// copies belong to the layout.
TEST(SiteFileTest, WritesTheGoldenLayout) {
  const std::string golden = U32(0xFFFFFFFF) + U32(0) + U32(0) +
                             Text("finger://example.org:7979/jo") + Text("example.org") +
                             Text("jo@example.org") + Text("example.org") + U32(7979) + Text("jo");
  EXPECT_EQ(EncodeSiteFile({"example.org", 7979, "jo"}), golden);
  const auto decoded = DecodeSiteFile(golden);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->site, (FingerSite{"example.org", 7979, "jo"}));
  EXPECT_FALSE(decoded->addressOnly);
}

TEST(SiteFileTest, ReadsBothHeaderLayoutsAndTheAddressOnlyForm) {
  // The part that follows the three header texts when the file is not address-only.
  const std::string site = Text("alpha") + U32(79) + Text("");
  // The first number decides the layout. If it is 0xFFFFFFFF, a version and the flag follow it;
  // otherwise it is the flag itself, and a value other than zero, such as 5, means address-only.
  // In that form the site is parsed from the first text and nothing follows the three texts. The
  // user of 255 letters has its prefix FF FF 00 spelled out because one byte cannot express that
  // length.
  const struct {
    const char* name;
    std::string bytes;
    FingerSite site;
    bool addressOnly = false;
  } cases[] = {
      {"earlier-header", U32(0) + Text("finger://alpha") + Text("alpha") + Text("alpha") + site,
       {"alpha", 79, ""}},
      {"version-kept-any", U32(0xFFFFFFFF) + U32(3) + U32(0) + Text("x") + Text("") + Text("") + site,
       {"alpha", 79, ""}},
      {"address-only", U32(0xFFFFFFFF) + U32(0) + U32(1) + Text("finger://beta:7979/ann") +
                           Text("") + Text(""),
       {"beta", 7979, "ann"}, true},
      {"address-only-earlier-header", U32(5) + Text("ann@beta") + Text("") + Text(""), {"beta", 79, "ann"}, true},
      {"long-user-255", U32(0xFFFFFFFF) + U32(0) + U32(0) + Text("") + Text("") + Text("") +
                            Text("alpha") + U32(79) + std::string("\xFF\xFF\x00", 3) + std::string(255, 'u'),
       {"alpha", 79, std::string(255, 'u')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = DecodeSiteFile(c.bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->site, c.site);
    EXPECT_EQ(decoded->addressOnly, c.addressOnly);
  }
}

TEST(SiteFileTest, RefusesHostileAndDamagedFiles) {
  // A complete header in the newer layout, so that the rows built on it fail because of what comes
  // after it.
  const std::string header = U32(0xFFFFFFFF) + U32(0) + U32(0) + Text("a") + Text("b") + Text("c");
  // In text-longer-than-file the six FF bytes and the letter a make up the prefix: two escapes,
  // then the 32-bit length 0x61FFFFFF. That promises over 1.6 billion bytes with four left. The
  // address-only rows show that a host and a user read from an address meet the same limits as
  // separate fields.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"marker-only", U32(0xFFFFFFFF)},
      {"cut-in-header", U32(0xFFFFFFFF) + U32(0) + U32(0) + Text("finger://alpha")},
      {"cut-before-port", header + Text("alpha")},
      {"cut-before-user", header + Text("alpha") + U32(79)},
      {"text-longer-than-file", header + std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6) + "alpha"},
      {"empty-host", header + Text("") + U32(79) + Text("jo")},
      {"crlf-in-user", header + Text("alpha") + U32(79) + Text("jo\r\nroot")},
      {"nul-in-host", header + Text(std::string("al\0pha", 6)) + U32(79) + Text("")},
      {"port-zero", header + Text("alpha") + U32(0) + Text("")},
      {"port-too-large", header + Text("alpha") + U32(70000) + Text("")},
      {"address-only-without-host", U32(0xFFFFFFFF) + U32(0) + U32(1) + Text("finger://") + Text("") + Text("")},
      {"address-only-with-line-break", U32(1) + Text("jo%0d%0a@alpha") + Text("") + Text("")},
      // A request of megabytes, from a file of that size.
      {"user-beyond-its-field", header + Text("alpha") + U32(79) + LongText(std::string(10 << 20, 'u'))},
      {"host-beyond-its-field", header + LongText(std::string(256, 'h')) + U32(79) + Text("")},
      {"address-only-user-beyond-its-field", U32(1) + LongText(std::string(257, 'u') + "@alpha") + Text("") + Text("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeSiteFile(c.bytes).has_value());
  }
}

// The limits are inclusive: host and user may be exactly as long as their constants say. The rows
// with overlong fields in the test above cover the other side.
TEST(SiteFileTest, FieldsAtTheirLimitsAreRead) {
  const FingerSite site{std::string(kMaxHostLength, 'h'), 79, std::string(kMaxUserLength, 'u')};
  const auto contents = DecodeSiteFile(EncodeSiteFile(site));
  ASSERT_TRUE(contents.has_value());
  EXPECT_EQ(contents->site, site);
}

TEST(RecentSitesTest, InsertKeepsTheLengthAndReplacesAnEntryOfAnyCase) {
  CRecentSites sites({"alpha", "Beta", "", "gamma"});
  // The match ignores case, and the new spelling replaces the old one at the front, so Beta does
  // not remain beside beta.
  sites.Insert("beta");
  EXPECT_THAT(sites.Entries(), ElementsAre("beta", "alpha", "", "gamma"));
  // A new entry pushes out the last one, gamma, even though an empty slot stands before it. Empty
  // slots count towards the length and are left out by Offered alone.
  sites.Insert("delta");
  EXPECT_THAT(sites.Entries(), ElementsAre("delta", "beta", "alpha", ""));
  EXPECT_THAT(sites.Offered(), ElementsAre("delta", "beta", "alpha"));
}

TEST(RecentSitesTest, WrittenBackInTheLayoutItIsReadFrom) {
  TempSettings settings;
  // The title names the program's settings key, so it is set before the key is opened.
  CSettingsKey::SetProgramTitle("Finger");
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey("Settings");
  // The list gets three slots. After two inserts the third is still there as an empty entry, which
  // the last check expects.
  key.SetDword("Site List Size", 3);
  EXPECT_THAT(CRecentSites::Load().Offered(), ElementsAre());

  CRecentSites sites = CRecentSites::Load();
  sites.Insert("alpha");
  sites.Insert("beta");
  ASSERT_TRUE(sites.Save());
  EXPECT_THAT(CRecentSites::Load().Entries(), ElementsAre("beta", "alpha", ""));
}

TEST(SiteDirectoryTest, EveryListedSiteHasAnAddressThatNamesAHost) {
  for (int topic = 0; topic < kDirectoryTopics; ++topic) {
    const auto names = DirectorySiteNames(topic);
    for (size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      const FingerSite site = SiteOfDirectoryAddress(DirectoryAddress(topic, static_cast<int>(i)));
      EXPECT_FALSE(site.host.empty());
      // An at sign left in the host would mean that the user had not been split off.
      EXPECT_EQ(site.host.find('@'), std::string::npos);
    }
  }
  EXPECT_EQ(SiteOfDirectoryAddress("help@graph.no"), (FingerSite{"graph.no", 79, "help"}));
  EXPECT_EQ(SiteOfDirectoryAddress("example.org"), (FingerSite{"example.org", 79, ""}));
}

}  // namespace
}  // namespace finger
