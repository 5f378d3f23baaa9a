#include "framework/handlers/HandlerLauncher.h"
#include "framework/handlers/HandlerRegistry.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/address/FtpPatterns.h"
#include "tests/unit/address/FakeLauncher.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using framework::CPatternSet;
using Root = CSettingsKey::Root;

constexpr const char* kFtpId = "{6A1F0C10-5E2B-4D7A-9C1E-00000000F701}";
constexpr const char* kFingerId = "{6A1F0C10-5E2B-4D7A-9C1E-00000000F702}";
constexpr const char* kProbeId = "{6A1F0C10-5E2B-4D7A-9C1E-00000000F703}";

// The second program of the suite, as it declares its addresses: every host part marked.
CPatternSet FingerPatterns() {
  CPatternSet set;
  set.DefineClass('*', 1, -1, {"a-z", "0-9", "-"});
  set.DefineClass('#', 0, -1, {"0-9"});
  set.DefineClass('%', 1, -1, {"a-z", "[-`", "{-~", " -?"});
  const char* host = "*.*{.*}";
  set.AddCommand("Finger Site");
  set.AddPattern(0, "[<][URL:]finger://[@]*.*{.*}[:#][/][>]", host);
  set.AddPattern(2, "[<][@]*.*{.*}[:#][/][>]", host);
  set.AddCommand("Finger User");
  set.AddPattern(0, "[<][URL:]finger://%@*.*{.*}[:#][>]", host);
  set.AddPattern(0, "[<][URL:]finger://*.*{.*}[:#]/%[>]", host);
  set.AddPattern(2, "[<]%@*.*{.*}[:#][>]", host);
  set.AddPattern(2, "[<]*.*{.*}[:#]/%[>]", host);
  set.AddScheme("finger");
  return set;
}

CPatternSet FtpPatterns() {
  CPatternSet set;
  ftp::DeclareFtpPatterns(set);
  return set;
}

class HandlerRegistry : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(framework::RegisterPatterns(FtpPatterns(), "VelmoraFTP", kFtpId, false));
    ASSERT_TRUE(framework::RegisterPatterns(FingerPatterns(), "VelmoraFinger", kFingerId, true));
  }

  static std::vector<std::pair<std::string, std::string>> ValuesAt(const std::string& path) {
    CSettingsKey key(Root::Machine, CSettingsKey::kSchemes);
    key.ChangeKey(path);
    std::vector<std::pair<std::string, std::string>> values;
    std::string name;
    for (int i = 0; key.EnumValue(i, name); ++i) values.emplace_back(name, key.GetString(name));
    return values;
  }

  TempSettings settings_;
};

using Values = std::vector<std::pair<std::string, std::string>>;

TEST_F(HandlerRegistry, PublishesOneEntryPerCommandWithItsFiltersAndClasses) {
  CSettingsKey browse(Root::Machine, CSettingsKey::kSchemes);
  browse.ChangeKey("\\VelmoraFTP0");
  EXPECT_EQ(browse.GetString("ClsID"), kFtpId);
  EXPECT_EQ(browse.GetString("Command"), "Browse FTP Site");
  EXPECT_EQ(ValuesAt("\\VelmoraFTP0\\Filters"),
            (Values{{"000", "0,[<][URL:]ftp://[%[:%]@]*.*{.*}[:$][/&{/&}[;type=d]][>]"},
                    {"001", "1,ftp.*{.*}[:$][/&{/&}[;type=d]]"},
                    {"002", "2,*.*{.*}[:$][/&{/&}[;type=d]]"}}));
  EXPECT_EQ(ValuesAt("\\VelmoraFTP1\\Filters"),
            (Values{{"000", "0,[<][URL:]ftp://[%[:%]@]*.*{.*}[:$]/&{/&}[;type=!][>]"}}));
  EXPECT_EQ(ValuesAt("\\VelmoraFTP1\\Wildcards"),
            (Values{{"*", "1,-1,az09--"},
                    {"$", "0,-1,09"},
                    {"%", "1,-1,az09$$__--..++!!**''(()),,%%;;??&&=="},
                    {"&", "0,-1,az09$$__--..++!!**''(()),,%%??::@@&&=="},
                    {"!", "1,1,aaii"}}));
  EXPECT_EQ(ValuesAt("\\VelmoraFinger0\\Filters").front().second,
            "P21,7:0,[<][URL:]finger://[@]*.*{.*}[:#][/][>]");

  CSettingsKey classes(Root::Machine, CSettingsKey::kClsid);
  EXPECT_EQ(classes.GetString(kFtpId), "VelmoraFTP");
  CSettingsKey urlTypes(Root::Machine, CSettingsKey::kUrlTypes);
  EXPECT_EQ(urlTypes.GetString("ftp"), std::string("0") + kFtpId);
  EXPECT_EQ(urlTypes.GetString("finger"), std::string("1") + kFingerId);
}

TEST_F(HandlerRegistry, PublishingAgainReplacesTheEarlierEntries) {
  CPatternSet smaller;
  smaller.DefineClass('*', 1, -1, {"a-z"});
  smaller.AddCommand("Browse FTP Site");
  smaller.AddPattern(5, "*.*");
  ASSERT_TRUE(framework::RegisterPatterns(FtpPatterns(), "VelmoraFTP", kFtpId, false));
  EXPECT_EQ(ValuesAt("\\VelmoraFTP0\\Filters").size(), 3u);
  EXPECT_EQ(ValuesAt("\\VelmoraFTP0\\Wildcards").size(), 5u);

  ASSERT_TRUE(framework::RegisterPatterns(smaller, "VelmoraFTP", kFtpId, false));
  EXPECT_EQ(ValuesAt("\\VelmoraFTP0\\Filters"), (Values{{"000", "5,*.*"}}));
  EXPECT_EQ(ValuesAt("\\VelmoraFTP0\\Wildcards"), (Values{{"*", "1,-1,az"}}));
}

struct LookupCase {
  const char* name;
  std::string text;
  std::vector<std::pair<std::string, int>> handlers;  // command and priority, best last
  bool hasBest;
  std::string capture;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

const std::vector<LookupCase> kLookups = {
    {"bare_ftp_host_goes_to_ftp", "ftp.alpha.beta",
     {{"Finger Site", 2}, {"Browse FTP Site", 1}}, true, "ftp.alpha.beta"},
    {"file_address_offers_both_ftp_commands", "ftp://alpha.beta/pub/file.txt",
     {{"Browse FTP Site", 0}, {"Download File", 0}}, false, ""},
    {"binary_file_address_only_downloads", "ftp://alpha.beta/pub/file.txt;type=i",
     {{"Download File", 0}}, true, ""},
    {"matched_only_up_to_carriage_return", "ftp://alpha.beta/pub/file.txt;type=i\r\nQUIT",
     {{"Download File", 0}}, true, ""},
    {"finger_site_captures_host_in_its_case", "finger://Alpha.Beta/", {{"Finger Site", 0}}, true,
     "Alpha.Beta"},
    {"user_at_host_goes_to_finger", "joe@alpha.beta", {{"Finger User", 2}}, true, "alpha.beta"},
    {"plain_host_is_ambiguous", "alpha.beta", {{"Browse FTP Site", 2}, {"Finger Site", 2}},
     false, "alpha.beta"},
    {"bracketed_root_offers_both_ftp_commands", "<URL:ftp://alpha.beta/>",
     {{"Browse FTP Site", 0}, {"Download File", 0}}, false, ""},
    {"bracketed_folder_is_only_browsed", "<URL:ftp://alpha.beta/pub/;type=d>",
     {{"Browse FTP Site", 0}}, true, ""},
    {"host_port_and_path_read_as_user_by_finger", "FTP.ALPHA.BETA:2121/PUB/",
     {{"Finger User", 2}, {"Browse FTP Site", 1}}, true, "FTP.ALPHA.BETA"},
    {"no_handler", "hello", {}, false, ""},
    {"empty_text", "", {}, false, ""},
};

class HandlerLookups : public HandlerRegistry, public testing::WithParamInterface<LookupCase> {};

TEST_P(HandlerLookups, FindsHandlersInOrder) {
  const LookupCase& c = GetParam();
  const auto lookup = framework::FindHandlers(c.text);
  std::vector<std::pair<std::string, int>> found;
  for (const auto& handler : lookup.handlers) {
    found.emplace_back(handler.command, handler.priority);
    const bool ftp = handler.command == "Browse FTP Site" || handler.command == "Download File";
    EXPECT_EQ(handler.identifier, ftp ? kFtpId : kFingerId);
  }
  // Equal priorities come in no particular order; the priorities themselves must descend.
  std::vector<int> priorities, expectedPriorities;
  for (const auto& f : found) priorities.push_back(f.second);
  for (const auto& e : c.handlers) expectedPriorities.push_back(e.second);
  EXPECT_EQ(priorities, expectedPriorities);
  auto sortedFound = found;
  auto sortedExpected = c.handlers;
  std::sort(sortedFound.begin(), sortedFound.end());
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(sortedFound, sortedExpected);
  EXPECT_EQ(lookup.hasBest, c.hasBest);
  EXPECT_EQ(lookup.capture, c.capture);
}

INSTANTIATE_TEST_SUITE_P(Cases, HandlerLookups, testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlerRegistry, CapturesThatDisagreeGiveNoCapture) {
  CPatternSet probe;
  probe.DefineClass('*', 1, -1, {"a-z"});
  probe.AddCommand("Probe Label");
  probe.AddPattern(3, "*.*{.*}", "*");
  ASSERT_TRUE(framework::RegisterPatterns(probe, "VelmoraProbe", kProbeId, false));
  auto lookup = framework::FindHandlers("alpha.beta");
  EXPECT_EQ(lookup.handlers.size(), 3u);
  EXPECT_EQ(lookup.capture, "");

  // The same program publishing a mark that agrees with the other one's.
  CPatternSet agreeing;
  agreeing.DefineClass('*', 1, -1, {"a-z"});
  agreeing.AddCommand("Probe Host");
  agreeing.AddPattern(3, "*.*{.*}", "*.*{.*}");
  ASSERT_TRUE(framework::RegisterPatterns(agreeing, "VelmoraProbe", kProbeId, false));
  lookup = framework::FindHandlers("alpha.beta");
  EXPECT_EQ(lookup.handlers.size(), 3u);
  EXPECT_EQ(lookup.capture, "alpha.beta");
  EXPECT_EQ(lookup.handlers.front().command, "Probe Host");
}

TEST_F(HandlerRegistry, EntryWithoutClassesMatchesNothingAndStaysAsItWas) {
  CSettingsKey broken(Root::Machine, CSettingsKey::kSchemes);
  broken.CreateKey("\\Broken0");
  broken.SetString("ClsID", kProbeId);
  broken.SetString("Command", "Broken");
  broken.CreateKey("Filters");
  broken.SetString("000", "0,hello");

  EXPECT_TRUE(framework::FindHandlers("hello").handlers.empty());
  broken.ChangeKey("\\Broken0");
  EXPECT_FALSE(broken.KeyExists("Wildcards"));
}

TEST_F(HandlerRegistry, ClassCharacterWithoutDefinitionIsLiteral) {
  CPatternSet literal;
  literal.DefineClass('*', 1, -1, {"a-z"});
  literal.AddCommand("Literal");
  literal.AddPattern(4, "x$y");
  ASSERT_TRUE(framework::RegisterPatterns(literal, "VelmoraProbe", kProbeId, false));
  const auto lookup = framework::FindHandlers("X$Y");
  ASSERT_EQ(lookup.handlers.size(), 1u);
  EXPECT_EQ(lookup.handlers.back().command, "Literal");
}

class HandlerLaunch : public testing::Test {
 protected:
  void SetUp() override {
    CSettingsKey server(Root::Classes, std::string("CLSID\\") + kFtpId + "\\LocalServer32");
    ASSERT_TRUE(server.SetDefault("/opt/velmora/bin/ftp"));
  }

  TempSettings settings_;
  FakeLauncher launcher_;
};

TEST_F(HandlerLaunch, ResolvesClassIdentifiersThroughTheirServerRegistration) {
  EXPECT_EQ(framework::ResolveServer(kFtpId), "/opt/velmora/bin/ftp");
  EXPECT_EQ(framework::ResolveServer(kFingerId), "");
  EXPECT_EQ(framework::ResolveServer("/usr/lib/velmora/finger"), "/usr/lib/velmora/finger");
  EXPECT_EQ(framework::ResolveServer("{..\\..\\CLSID}"), "");
  CSettingsKey classes(Root::Classes, std::string("CLSID"));
  EXPECT_FALSE(classes.KeyExists(kFingerId));
}

struct LaunchCase {
  const char* name;
  std::string identifier;
  std::string text;
  bool started;
  std::string program;
  std::string argument;
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

const std::vector<LaunchCase> kLaunches = {
    {"class_identifier", kFtpId, "ftp://alpha.beta/pub/", true, "/opt/velmora/bin/ftp",
     "ftp://alpha.beta/pub/"},
    {"program_path", "/usr/lib/velmora/finger", "finger://alpha.beta/", true,
     "/usr/lib/velmora/finger", "finger://alpha.beta/"},
    {"cut_at_carriage_return", kFtpId, "ftp://alpha.beta/\r\nrm -rf ~", true,
     "/opt/velmora/bin/ftp", "ftp://alpha.beta/"},
    {"cut_at_line_feed", kFtpId, "alpha.beta\nx", true, "/opt/velmora/bin/ftp", "alpha.beta"},
    {"shell_characters_reach_the_program_unchanged", kFtpId, "ftp://alpha.beta/$(reboot);`x`",
     true, "/opt/velmora/bin/ftp", "ftp://alpha.beta/$(reboot);`x`"},
    {"text_looking_like_a_switch_stays_an_argument", kFtpId, "-register", true,
     "/opt/velmora/bin/ftp", "-register"},
    {"password_left_out", kFtpId, "ftp://joe:secret@alpha.beta/pub", true,
     "/opt/velmora/bin/ftp", "ftp://joe@alpha.beta/pub"},
    {"unregistered_class", kFingerId, "finger://alpha.beta/", false, "", ""},
    {"relative_program_is_never_searched_for", "ftp", "ftp://alpha.beta/", false, "", ""},
    {"empty_identifier", "", "ftp://alpha.beta/", false, "", ""},
};

class HandlerLaunches : public HandlerLaunch, public testing::WithParamInterface<LaunchCase> {};

TEST_P(HandlerLaunches, StartsTheProgramWithTheTextAsOneArgument) {
  const LaunchCase& c = GetParam();
  EXPECT_EQ(framework::LaunchHandler(c.identifier, c.text, launcher_), c.started);
  if (!c.started) {
    EXPECT_TRUE(launcher_.starts.empty());
    return;
  }
  ASSERT_EQ(launcher_.starts.size(), 1u);
  EXPECT_EQ(launcher_.starts[0].program, c.program);
  EXPECT_EQ(launcher_.starts[0].arguments, (std::vector<std::string>{"--", c.argument}));
}

INSTANTIATE_TEST_SUITE_P(Cases, HandlerLaunches, testing::ValuesIn(kLaunches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlerLaunch, ReportsAProgramThatCouldNotStart) {
  launcher_.succeed = false;
  EXPECT_FALSE(framework::LaunchHandler(kFtpId, "ftp://alpha.beta/", launcher_));
}

struct PasswordCase {
  const char* name;
  std::string address;
  std::string expected;
};

void PrintTo(const PasswordCase& c, std::ostream* os) { *os << c.name; }

const std::vector<PasswordCase> kPasswords = {
    {"user_and_password", "ftp://u:p@h.x/pub", "ftp://u@h.x/pub"},
    {"password_with_at_sign", "ftp://u:p@ss@h.x/", "ftp://u@h.x/"},
    {"empty_password", "ftp://u:@h.x/", "ftp://u@h.x/"},
    {"user_only", "ftp://u@h.x", "ftp://u@h.x"},
    {"port_is_no_password", "ftp://u@h.x:21/", "ftp://u@h.x:21/"},
    {"at_sign_in_path", "ftp://h.x/a:b@c", "ftp://h.x/a:b@c"},
    {"no_scheme", "u:p@h.x", "u:p@h.x"},
};

class PasswordRemoval : public testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordRemoval, LeavesTheRestAlone) {
  EXPECT_EQ(framework::WithoutPassword(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordRemoval, testing::ValuesIn(kPasswords),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
