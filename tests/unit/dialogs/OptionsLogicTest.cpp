// The rules behind the option and site pages, as tables: the appearance items and their
// stored form, a typed font size, and the site page's Anonymous switch over the login.
#include "framework/settings/SettingsKey.h"
#include "ftp/app/optionsui/AppearanceItems.h"
#include "ftp/app/optionsui/SiteLoginFields.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace ftp_options {
namespace {

// The colours are all different, so a mix-up shows in the results. Their order here is not the
// order of the appearance items: the red in second place turns up as the default of Error, which
// is item 2 counted from 0.
AppearanceDefaults TestDefaults() {
  SiteSettings options;
  options.logColours = {0xFFFFF0, 0xFF0000, 0x000010, 0x000020, 0x000030, 0x000040};
  return DefaultsFromOptions(options);
}

// A row gives the values stored beforehand, an optional edit, the text expected for each item
// after writing, and the effective font and colour of the Error item.
struct AppearanceCase {
  const char* name;
  std::map<std::string, std::string> stored;  // Appearance values before
  std::function<void(AppearanceState&)> edit;
  std::array<std::string, kAppearanceItemCount> written;  // Code, Message, Error, Client, Info, Background
  std::string errorFace;
  int errorSize;
  uint32_t errorColour;
};

class AppearanceStateTest : public testing::TestWithParam<AppearanceCase> {};

TEST_P(AppearanceStateTest, ReadsEditsAndWritesTheItems) {
  const AppearanceCase& c = GetParam();
  TempSettings settings;
  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  // The values are put under Appearance, and the key is then set back to the root, which is where
  // Read and Write are handed it.
  program.ChangeKey("\\Appearance");
  for (const auto& [key, value] : c.stored) program.SetString(key, value);
  program.ChangeKey("\\");

  AppearanceState state(TestDefaults());
  state.Read(program);
  // An empty function means that the row tests plain reading and writing back; calling it would
  // throw.
  if (c.edit) c.edit(state);
  EXPECT_EQ(state.EffectiveFace(2), c.errorFace) << c.name;
  EXPECT_EQ(state.EffectiveSize(2), c.errorSize) << c.name;
  EXPECT_EQ(state.EffectiveColour(2), c.errorColour) << c.name;
  // The background is an item with a colour only, so it answers with an empty face and a size of
  // -1 in every row, even when all text items are changed.
  EXPECT_EQ(state.EffectiveFace(kBackgroundItem), "") << c.name;
  EXPECT_EQ(state.EffectiveSize(kBackgroundItem), -1) << c.name;

  state.Write(program);
  program.ChangeKey("\\Appearance");
  // All items are compared, not just the edited one, so an edit that spilled over to another item
  // would show up here.
  for (int i = 0; i < kAppearanceItemCount; ++i) {
    EXPECT_EQ(program.GetString(AppearanceItemTable()[i].key), c.written[i])
        << c.name << " item " << AppearanceItemTable()[i].key;
  }
}

// An item is stored as face, size and colour parted by commas, and an empty field means the
// default, so ",," is an item with nothing set. Colours are stored with red in the lowest byte:
// 255 reads as 0xFF0000. The stored background "Ignored,30,0" comes back as ",,0", because its
// face and size are dropped. Damaged fields are dropped one by one: "Mono,huge,-5" keeps its face
// and is written as "Mono,,".
INSTANTIATE_TEST_SUITE_P(
    Cases, AppearanceStateTest,
    testing::Values(
        AppearanceCase{"NothingStored", {}, {}, {",,", ",,", ",,", ",,", ",,", ",,"},
                       "Courier New", 9, 0xFF0000},
        AppearanceCase{"FaceForOneItemIsTheFaceOfAllTextItems",
                       {},
                       [](AppearanceState& s) { s.SetTextFace("DejaVu Sans Mono"); },
                       {"DejaVu Sans Mono,,", "DejaVu Sans Mono,,", "DejaVu Sans Mono,,",
                        "DejaVu Sans Mono,,", "DejaVu Sans Mono,,", ",,"},
                       "DejaVu Sans Mono", 9, 0xFF0000},
        AppearanceCase{"SizeForAllTextItems",
                       {},
                       [](AppearanceState& s) { s.SetTextSize(12); },
                       {",12,", ",12,", ",12,", ",12,", ",12,", ",,"}, "Courier New", 12,
                       0xFF0000},
        // Blue (0x0000FF) is stored as 0x00FF0000 = 16711680.
        AppearanceCase{"ColourIsStoredBlueGreenRed",
                       {},
                       [](AppearanceState& s) { s.SetColour(2, 0x0000FF); },
                       {",,", ",,", ",,16711680", ",,", ",,", ",,"}, "Courier New", 9, 0x0000FF},
        AppearanceCase{"StoredItemsAreRead",
                       {{"Error", "Mono,14,255"}, {"Background", "Ignored,30,0"}},
                       {},
                       {",,", ",,", "Mono,14,255", ",,", ",,", ",,0"}, "Mono", 14, 0xFF0000},
        AppearanceCase{"ResetForgetsEverything",
                       {{"Error", "Mono,14,65280"}, {"Code", "Mono,14,"}},
                       [](AppearanceState& s) { s.Reset(); },
                       {",,", ",,", ",,", ",,", ",,", ",,"}, "Courier New", 9, 0xFF0000},
        AppearanceCase{"DamagedFieldsReadAsDefaults",
                       {{"Error", "Mono,huge,-5"}},
                       {},
                       {",,", ",,", "Mono,,", ",,", ",,", ",,"}, "Mono", 9, 0xFF0000}),
    [](const testing::TestParamInfo<AppearanceCase>& info) { return std::string(info.param.name); });

TEST(AppearanceStateTest, EffectiveColoursGoIntoTheOptions) {
  AppearanceState state(TestDefaults());
  state.SetColour(kBackgroundItem, 0x102030);
  // Item 4 is Info, following the order of the item table.
  state.SetColour(4, 0x00FF00);
  SiteSettings options;
  // The copy fills in the effective colours, so items nobody edited bring their defaults along:
  // Error stays red and Code gets 0x000020.
  state.CopyColoursInto(options);
  EXPECT_EQ(options.Colour(LogColour::Background), 0x102030u);
  EXPECT_EQ(options.Colour(LogColour::Info), 0x00FF00u);
  EXPECT_EQ(options.Colour(LogColour::Error), 0xFF0000u);
  EXPECT_EQ(options.Colour(LogColour::Code), 0x000020u);
}

struct SizeCase {
  const char* text;
  TypedSize expected;
  int points;
};

// Both ends of the range, 6 and 24, are accepted, and 5 and 25 are the nearest sizes refused.
TEST(TypedSizeTest, RefusesSizesOutsideSixToTwentyFour) {
  // Text that is not a whole number, such as "1x" or nothing at all, is Incomplete rather than
  // wrong. "-7" is a number and so is TooSmall.
  const SizeCase cases[] = {{"6", TypedSize::Taken, 6},      {"24", TypedSize::Taken, 24},
                            {"1", TypedSize::TooSmall, 0},   {"5", TypedSize::TooSmall, 0},
                            {"25", TypedSize::TooLarge, 0},  {"240", TypedSize::TooLarge, 0},
                            {"", TypedSize::Incomplete, 0},  {"1x", TypedSize::Incomplete, 0},
                            {"-7", TypedSize::TooSmall, 0}};
  for (const SizeCase& c : cases) {
    int points = 0;
    EXPECT_EQ(CheckTypedSize(c.text, &points), c.expected) << c.text;
    // The size is handed out only when it is taken; after a refusal the 0 set above must still be
    // there.
    EXPECT_EQ(points, c.points) << c.text;
  }
}

// A row starts from a site's stored login, plays a list of user steps and gives the fields
// expected at the end.
struct LoginCase {
  const char* name;
  bool anonymous;
  std::string user, password;  // the site's own login
  // "on" / "off": the user ticks or unticks Anonymous; "type:u/p": the fields now read so.
  std::vector<std::string> steps;
  bool expectAnonymous;
  std::string expectUser, expectPassword;
};

class SiteLoginFieldsTest : public testing::TestWithParam<LoginCase> {};

TEST_P(SiteLoginFieldsTest, KeepsWhatWasTypedAcrossTheSwitch) {
  const LoginCase& c = GetParam();
  SiteSettings site;
  site.anonymous = c.anonymous;
  // Differs from the address used when the switch is ticked, so the result shows whether a
  // password came from the site or from the tick.
  site.anonymousPassword = "guest@alpha.beta";
  site.userName = c.user;
  site.password = c.password;
  SiteLoginFields fields;
  fields.Show(site);
  for (const std::string& step : c.steps) {
    if (step == "on" || step == "off") {
      fields.SetAnonymous(step == "on", "mail@alpha.beta");
    } else {
      // Drops the five characters of "type:" and splits at the first slash, so "type:amy/x" gives
      // amy and x, and "type:/" gives two empty fields.
      const std::string typed = step.substr(5);
      const size_t slash = typed.find('/');
      fields.Typed(typed.substr(0, slash), typed.substr(slash + 1));
    }
  }
  EXPECT_EQ(fields.Anonymous(), c.expectAnonymous) << c.name;
  EXPECT_EQ(fields.UserName(), c.expectUser) << c.name;
  EXPECT_EQ(fields.Password(), c.expectPassword) << c.name;
  // An anonymous password is shown in the clear and cannot be remembered; the site's own login is
  // the reverse.
  EXPECT_EQ(fields.PasswordMasked(), !c.expectAnonymous) << c.name;
  EXPECT_EQ(fields.RememberEnabled(), !c.expectAnonymous) << c.name;

  SiteSettings back = site;
  // The login goes back into the pair of fields that matches the switch, so the anonymous and the
  // own login are kept apart in the site.
  fields.TakeBack(back);
  EXPECT_EQ(back.anonymous, c.expectAnonymous);
  EXPECT_EQ(c.expectAnonymous ? back.anonymousUserName : back.userName, c.expectUser) << c.name;
  EXPECT_EQ(c.expectAnonymous ? back.anonymousPassword : back.password, c.expectPassword) << c.name;
}

// The rows follow the site's own login through the switch. Unticking restores it, or gives empty
// fields if there is none, never the anonymous login. A typed login replaces it: after off, amy/x,
// on and off, amy and x are back. Empty typed fields do not count as a login, so joe and pw
// return. Typing on an anonymous site unticks the switch by itself and keeps the text, even if the
// name typed is anonymous.
INSTANTIATE_TEST_SUITE_P(
    Cases, SiteLoginFieldsTest,
    testing::Values(
        LoginCase{"AnonymousSiteShowsItsAnonymousLogin", true, "", "", {}, true, "anonymous",
                  "guest@alpha.beta"},
        LoginCase{"OwnLoginShown", false, "joe", "pw", {}, false, "joe", "pw"},
        LoginCase{"TickingShowsAnonymousAndTheMailAddress", false, "joe", "pw", {"on"}, true,
                  "anonymous", "mail@alpha.beta"},
        LoginCase{"UntickingBringsBackTheOwnLogin", false, "joe", "pw", {"on", "off"}, false,
                  "joe", "pw"},
        LoginCase{"UntickingAnAnonymousSiteNeverOffersTheAnonymousLogin", true, "", "", {"off"},
                  false, "", ""},
        LoginCase{"TypedLoginSurvivesTheSwitch", true, "", "",
                  {"off", "type:amy/x", "on", "off"}, false, "amy", "x"},
        LoginCase{"TypingUnticksAnonymousAndKeepsTheText", true, "", "", {"type:anonymous/a"},
                  false, "anonymous", "a"},
        LoginCase{"EmptyTypedFieldsFallBackToTheSite", false, "joe", "pw",
                  {"type:/", "on", "off"}, false, "joe", "pw"}),
    [](const testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ftp_options
