// The FTP options in the settings store: the Options record byte for byte, its sealed
// firewall password, damaged records, the shared values, and the recent lists.

#include "framework/archive/ArchiveCodec.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/options/FtpOptions.h"
#include "ftp/app/options/RecentLists.h"
#include "ftp/app/options/SiteSection.h"
#include "ftp/app/options/StoredColour.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/unit/options/TestProtector.h"

#include <gtest/gtest.h>

namespace {

// Takes ints so that values such as 0xFF can be listed without a narrowing error; zero bytes are
// kept as part of the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Each test gets its own settings store and key file. The store is declared before the protector
// because the key path is built from its folder, and members are initialised in that order.
class FtpOptions : public ::testing::Test {
 protected:
  CSettingsKey ProgramSettings() {
    CSettingsKey key(CSettingsKey::Root::CurrentUser);
    key.ChangeKey(kSettingsSection);
    return key;
  }
  CSettingsKey General() { return CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral); }

  TempSettings settings;
  std::unique_ptr<platform::CPasswordProtector> protector = MakeTestProtector(settings.Folder() + "/key");
  std::vector<std::string> notices;
};

// Every field set apart from its default, firewall password not remembered.
SiteSettings SampleOptions() {
  SiteSettings options;
  options.useFirewall = true;
  options.passiveMode = true;
  options.firewallHostName = "fw";
  options.firewallUserId = "me";
  options.firewallPort = 1080;
  options.firewallType = FirewallType::UserWithNoLogon;
  options.refreshHostWhereApplicable = false;
  options.confirmFileNameWhenSaving = true;
  options.keyboardSelectDelayMs = 250;
  options.transferType = TransferType::Ascii;
  options.asciiFormat = AsciiFormat::TelnetEffectors;
  options.loginRetries = 3;
  options.logColours = {0x112233, 0xFF0000, 0x000001, 0x000002, 0x000003, 0x000004};
  return options;
}

// Flags and the two transfer enums take two bytes, numbers and colours four, low byte first, and a
// string is one length byte plus its text. Port 1080 is 0x0438, stored as 38 04 00 00. With "fw"
// and "me" the password flag lands at offset 10, the port at 12 and the firewall type at 16; the
// later tests patch the record at these places.
TEST_F(FtpOptions, RecordHasTheStoredLayout) {
  const std::string expected = Bytes({1, 0, 1, 0, 2}) + "fw" + Bytes({2}) + "me" +
                               Bytes({0, 0,                // not remembered: no password field
                                      0x38, 4, 0, 0,       // firewall port 1080
                                      2, 0, 0, 0, 1, 0,    // type 2, refresh off, confirm on
                                      250, 0, 0, 0, 0, 0,  // delay, ASCII
                                      2, 0, 3, 0, 0, 0,    // Telnet, 3 retries
                                      // colours as 0x00BBGGRR
                                      0x11, 0x22, 0x33, 0, 0xFF, 0, 0, 0, 0, 0, 1, 0,
                                      0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0});
  EXPECT_EQ(EncodeOptionsRecord(SampleOptions(), *protector, notices), expected);

  SiteSettings read;
  ASSERT_TRUE(DecodeOptionsRecord(expected, read, *protector, notices));
  // Encoding the decoded options again compares all stored fields at once, without a list of
  // single checks.
  EXPECT_EQ(EncodeOptionsRecord(read, *protector, notices), expected);
  EXPECT_EQ(read.logColours, SampleOptions().logColours);
  EXPECT_TRUE(notices.empty());
}

TEST_F(FtpOptions, RememberedFirewallPasswordIsSealedAndOlderPlainOnesAreRead) {
  SiteSettings options = SampleOptions();
  options.firewallRememberPassword = true;
  options.firewallPassword = "fw-pass-42";
  const std::string record = EncodeOptionsRecord(options, *protector, notices);
  // The sealed form must not contain the typed password anywhere in the record.
  EXPECT_EQ(record.find("fw-pass-42"), std::string::npos);
  SiteSettings read;
  ASSERT_TRUE(DecodeOptionsRecord(record, read, *protector, notices));
  EXPECT_EQ(read.firewallPassword, "fw-pass-42");

  // An older record holds the password as it was typed.
  std::string older = EncodeOptionsRecord(SampleOptions(), *protector, notices);
  // Offset 10 is the low byte of the two-byte password flag. Eight bytes take its place: the flag
  // 1, 0, the length 5 and "plain". The flag's old high byte is thereby pushed to offset 18, and
  // the next line removes it so that the port follows the password directly.
  older.replace(10, 1, Bytes({1, 0, 5}) + "plain");
  older.erase(10 + 8, 1);
  ASSERT_TRUE(DecodeOptionsRecord(older, read, *protector, notices));
  EXPECT_TRUE(read.firewallRememberPassword);
  EXPECT_EQ(read.firewallPassword, "plain");
}

TEST_F(FtpOptions, WithoutAStoredRecordTheDefaultsStand) {
  SiteSettings options = MakeSiteWithOptions(*protector, notices);
  EXPECT_EQ(options.transferType, TransferType::Binary);
  EXPECT_FALSE(options.useFirewall);
  EXPECT_EQ(options.firewallPort, 21);
  EXPECT_EQ(options.loginRetries, 0);
  EXPECT_EQ(options.keyboardSelectDelayMs, 500);
  EXPECT_TRUE(options.refreshHostWhereApplicable);
  EXPECT_FALSE(options.confirmFileNameWhenSaving);
  EXPECT_TRUE(notices.empty());
}

TEST_F(FtpOptions, DamagedOrOddRecordsChangeNothingOrFallBack) {
  const std::string whole = EncodeOptionsRecord(SampleOptions(), *protector, notices);
  SiteSettings options;
  // The longest cut lacks just the last byte, so its firewall flag is readable and set. That
  // useFirewall stays false shows that a failed decode leaves the target untouched.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, whole.size() - 1}) {
    EXPECT_FALSE(DecodeOptionsRecord(whole.substr(0, cut), options, *protector, notices)) << cut;
    EXPECT_FALSE(options.useFirewall);
  }
  // Twenty bytes end right after the firewall type. LoadOptions keeps the options it was given and
  // reports the damage as a single notice.
  ProgramSettings().SetBinary(kOptionsValue, whole.substr(0, 20));
  LoadOptions(options, *protector, notices);
  EXPECT_FALSE(options.useFirewall);
  EXPECT_EQ(notices.size(), 1u);

  std::string odd = whole;
  // The two upper bytes of the port are already 0, so clearing the lower two makes it 0. Unlike a
  // cut record, values out of range do not fail the decode: the port falls back to 21 and the type
  // to SiteHostname.
  odd[12] = odd[13] = 0;  // firewall port 0
  odd[16] = 9;            // firewall type 9
  ASSERT_TRUE(DecodeOptionsRecord(odd, options, *protector, notices));
  EXPECT_EQ(options.firewallPort, 21);
  EXPECT_EQ(options.firewallType, FirewallType::SiteHostname);
}

TEST_F(FtpOptions, SaveAndLoadGoThroughTheStore) {
  SiteSettings options = SampleOptions();
  options.downloadFolder = "/home/u/Downloads/Velmora";
  options.flashIcon = false;
  options.groupTransfers = 1;
  options.virusCheck = false;
  SaveOptions(options, *protector, notices);
  // These values are not part of the Options record; they are stored under their own names in the
  // general section, so they are checked there one by one.
  EXPECT_EQ(General().GetString("DownloadPath"), "/home/u/Downloads/Velmora");
  EXPECT_EQ(General().GetDword("NotifyFlashIcon"), 0u);
  EXPECT_EQ(General().GetDword("NotifyAfterEach"), 1u);
  EXPECT_EQ(General().GetDword("ScanFiles"), 0u);
  EXPECT_EQ(General().GetDword("NotifyPlaySound"), 1u);

  SiteSettings loaded;
  LoadOptions(loaded, *protector, notices);
  // Comparing encoded records works because the sample remembers no password. Sealing uses a fresh
  // nonce, so two encodings of a remembered password would differ.
  EXPECT_EQ(EncodeOptionsRecord(loaded, *protector, notices), EncodeOptionsRecord(options, *protector, notices));
  EXPECT_EQ(loaded.downloadFolder, options.downloadFolder);
  EXPECT_FALSE(loaded.flashIcon);
  EXPECT_FALSE(loaded.virusCheck);
  EXPECT_EQ(loaded.groupTransfers, 1);
}

// Stored colours are 0x00BBGGRR and those in memory 0xRRGGBB, so the outer bytes swap and green
// stays: 0x804020 becomes 0x204080.
TEST(StoredColour, RedAndBlueChangePlaces) {
  EXPECT_EQ(ColourToStored(0xFF0000), 0x0000FFu);
  EXPECT_EQ(ColourFromStored(0x00804020), 0x204080u);
  EXPECT_EQ(ColourFromStored(0xFF00FF00), 0x00FF00u);  // the top byte is not a colour
}

SiteSettings Site(const std::string& host) {
  SiteSettings site;
  site.hostName = host;
  return site;
}

// The newest host comes first. Repeating "c" moves it without changing the length, while the new
// "f" pushes out the last one, "a".
TEST_F(FtpOptions, RecentSitesKeepFiveAndMoveARepeatedHostToTheFront) {
  for (const char* host : {"a", "b", "c", "d", "e"}) AddRecentSite(Site(host), *protector, notices);
  EXPECT_EQ(RecentSiteHosts(), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
  AddRecentSite(Site("c"), *protector, notices);
  EXPECT_EQ(RecentSiteHosts(), (std::vector<std::string>{"c", "e", "d", "b", "a"}));
  AddRecentSite(Site("f"), *protector, notices);
  EXPECT_EQ(RecentSiteHosts(), (std::vector<std::string>{"f", "c", "e", "d", "b"}));
  // A site without a host name is not added, so "f" stays in front.
  AddRecentSite(Site(""), *protector, notices);
  EXPECT_EQ(RecentSiteHosts().front(), "f");

  SiteSettings named = Site("g");
  named.anonymous = false;
  named.userName = "me";
  named.rememberPassword = true;
  named.password = "recent-secret";
  AddRecentSite(named, *protector, notices);
  // Adding "h" moves "g" to second place, and places count from 1, so the value New2 holds the
  // site with the password.
  AddRecentSite(Site("h"), *protector, notices);
  std::string stored;
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey(kRecentListsSection);
  ASSERT_TRUE(key.GetBinary("New2", stored));
  EXPECT_EQ(stored.find("recent-secret"), std::string::npos);
  const std::optional<SiteSettings> back = ReadRecentSite(2, SiteSettings{}, *protector, notices);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->password, "recent-secret");
  // The list ends at five, so place 6 gives no site.
  EXPECT_FALSE(ReadRecentSite(6, SiteSettings{}, *protector, notices));
}

TEST_F(FtpOptions, RecentTextsKeepTenWithTheNinthMovingDown) {
  for (int i = 1; i <= 10; ++i) AddRecentText(kFolderChangeList, "dir" + std::to_string(i));
  EXPECT_EQ(ReadRecentTexts(kFolderChangeList, 10).front(), "dir10");
  EXPECT_EQ(ReadRecentTexts(kFolderChangeList, 10).back(), "dir1");
  // The list is full with dir10 down to dir1. The first nine, dir10 to dir2, each move down one
  // place, and dir1 is overwritten.
  AddRecentText(kFolderChangeList, "dir11");
  const std::vector<std::string> texts = ReadRecentTexts(kFolderChangeList, 10);
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts.front(), "dir11");
  EXPECT_EQ(texts.back(), "dir2");  // the oldest of the first nine took the tenth place
  // dir5 is already in the list, so it moves to the front and the count stays at ten. The number
  // passed to ReadRecentTexts limits how many come back.
  AddRecentText(kFolderChangeList, "dir5");
  EXPECT_EQ(ReadRecentTexts(kFolderChangeList, 3), (std::vector<std::string>{"dir5", "dir11", "dir10"}));
  EXPECT_EQ(ReadRecentTexts(kFolderChangeList, 10).size(), 10u);
}

}  // namespace
