/*
 * Checks how a site record gets its first values and how a server's system is recognised. A record
 * is built either from defaults passed in or from the settings store, and it counts as open once
 * it has a host name. The system type comes from the server's greeting or from its system word,
 * and the type in turn chooses the listing parser, whose path separator is compared here.
 */
#include "ftp/engine/site/HostType.h"
#include "ftp/app/settings/SiteDefaults.h"
#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/listing/ListParserFactory.h"
#include "framework/settings/SettingsKey.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(SiteSettings, AFreshRecordIsAnAnonymousBinarySiteOnPort21WithoutFirewallOrRetries) {
  // The four values are the e-mail address, which becomes the anonymous password, the download
  // folder, the log background and the log text colour.
  const SiteSettings site = MakeDefaultSiteSettings({"me@example.org", "/home/me/Downloads", 0xEEEEEE, 0x111111});
  EXPECT_TRUE(site.anonymous);
  EXPECT_EQ(site.anonymousUserName, "anonymous");
  EXPECT_EQ(site.anonymousPassword, "me@example.org");
  EXPECT_EQ(site.port, 21);
  EXPECT_EQ(site.hostType, HostType::AutoDetect);
  EXPECT_EQ(site.transferType, TransferType::Binary);
  EXPECT_EQ(site.asciiFormat, AsciiFormat::None);
  EXPECT_FALSE(site.useFirewall);
  EXPECT_EQ(site.firewallType, FirewallType::SiteHostname);
  EXPECT_EQ(site.firewallPort, 21);
  EXPECT_EQ(site.loginRetries, 0);
  EXPECT_EQ(site.keyboardSelectDelayMs, 500);
  EXPECT_FALSE(site.passiveMode);
  EXPECT_TRUE(site.saveDirectoryInformation);
  EXPECT_TRUE(site.autoRefreshDirtyFolders);
  EXPECT_TRUE(site.refreshHostWhereApplicable);
  EXPECT_FALSE(site.confirmFileNameWhenSaving);
  EXPECT_EQ(site.downloadFolder, "/home/me/Downloads");
  EXPECT_EQ(site.Colour(LogColour::Background), 0xEEEEEEu);
  // The error colour is not taken from the values passed in: it is red although the text colour is
  // 0x111111, which the other four kinds of text use.
  EXPECT_EQ(site.Colour(LogColour::Error), 0xFF0000u);
  for (LogColour text : {LogColour::Message, LogColour::Code, LogColour::Client, LogColour::Info}) {
    EXPECT_EQ(site.Colour(text), 0x111111u);
  }
  EXPECT_FALSE(site.IsSiteOpen());
}

TEST(SiteSettings, ASiteIsOpenExactlyWhileItHasAHostName) {
  SiteSettings site;
  // A user name and a folder are not enough to make a site open; IsSiteOpen stays false until
  // hostName is set, and is false again once it is cleared.
  site.userName = "alice";
  site.initialFolder = "/pub";
  EXPECT_FALSE(site.IsSiteOpen());
  site.hostName = "ftp.example.org";
  EXPECT_TRUE(site.IsSiteOpen());
  site.hostName.clear();
  EXPECT_FALSE(site.IsSiteOpen());
}

TEST(SiteSettings, TheAnonymousPasswordIsTheCurrentEmailAddressSetting) {
  TempSettings settings;
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  general.SetString("EmailAddress", "first@example.org");
  EXPECT_EQ(MakeSiteSettingsFromStore().anonymousPassword, "first@example.org");
  // The setting changes between two calls, and the second record must show the new address.
  // MakeSiteSettingsFromStore therefore has to read the store on each call and not keep the first
  // answer.
  general.SetString("EmailAddress", "changed@example.org");
  general.SetString("DownloadPath", "/tmp/downloads");
  const SiteSettings site = MakeSiteSettingsFromStore();
  EXPECT_EQ(site.anonymousPassword, "changed@example.org");
  EXPECT_EQ(site.downloadFolder, "/tmp/downloads");
}

TEST(HostType, TheGreetingNamesTheSystemAndWithItTheListingParser) {
  struct Case {
    const char* name;
    const char* greeting;
    std::optional<HostType> type;
    char separator;  // of the listing parser the type chooses
  };
  // In 02 the word UNIX comes first in the greeting and Windows still wins, so the Windows test
  // must go before the Unix test, whatever the order of the words. It also matches WINDOWS in
  // capitals.
  const Case cases[] = {
      {"01-windows", "220 Microsoft FTP Service (Version 4.0) Windows NT\r\n", HostType::WindowsNt, '\\'},
      {"02-windows-before-unix", "220 UNIX gateway to a WINDOWS box\r\n", HostType::WindowsNt, '\\'},
      {"03-winqvt", "220 WinQVT/Net FTP server\r\n", HostType::WindowsNt, '\\'},
      {"04-multinet", "220 sys.example.org MultiNet FTP Server Process V4.0\r\n", HostType::VmsMultiNet, '.'},
      {"05-unix", "220 alpha FTP server (UNIX(r) System V Release 4.0) ready.\r\n", HostType::Unix, '/'},
      {"06-nothing", "220 (vsFTPd 3.0.3)\r\n", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<HostType> type = HostTypeFromGreeting(c.greeting);
    EXPECT_EQ(type, c.type) << c.name;
    // A greeting that names no known system gives an empty optional. There is no type to make a
    // parser from then, and the 0 in the table is not compared.
    if (type) {
      EXPECT_EQ(MakeListParser(*type)->PathSeparator(), c.separator) << c.name;
    }
  }
}

TEST(HostType, TheSystemWordMapsExactly) {
  EXPECT_EQ(HostTypeFromSystemWord("Windows_NT"), HostType::WindowsNt);
  EXPECT_EQ(HostTypeFromSystemWord("VMS"), HostType::VmsMultiNet);
  EXPECT_EQ(HostTypeFromSystemWord("UNIX"), HostType::Unix);
  // Unlike the greeting, the system word is matched with its case: "windows_nt" is not
  // "Windows_NT" and ends up as Unix.
  EXPECT_EQ(HostTypeFromSystemWord("windows_nt"), HostType::Unix);
  EXPECT_EQ(HostTypeName(HostType::UnixDetailedList), "UNIX with detailed list");
}

}  // namespace
