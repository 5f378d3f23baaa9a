// The fax program's settings over the suite's settings store, and its command line.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "faxhost/host/HostOptions.h"
#include "faxhost/settings/FaxSettings.h"
#include "faxhost/settings/RegistrySettingsStore.h"
#include "platform/settings/SettingsStore.h"

using namespace faxtide;

namespace {

// Runs the settings functions over a real store file in a temporary folder, with one small set of
// descriptors that the tests address by number.
class FaxSettingsTest : public ::testing::Test {
 protected:
  FaxSettingsTest() {
    // Whatever the store reports through this callback fails the running test, even when the calls
    // themselves return success.
    store_ = platform::SettingsStore::Open(dir_.filePath("registry.db").toStdString(),
                                           [](const std::string& m) { ADD_FAILURE() << m; });
    InstallSettingsStore(std::make_unique<CRegistrySettingsStore>(*store_));
    // Store 7 has section 10, "General", and in it key 11, "Answer", with the default 42.
    // ReadSetting(7, 10, 11) therefore reads "Answer" under Software\Velmora\Test\General.
    RegisterSettingDescriptors({7,
                                "test.ini",
                                "Software\\Velmora\\Test\\",
                                {{10, "General"}},
                                {{10, 11, "Answer", 42}}});
  }
  // The installed store was built over *store_, so it is taken out here, before the members are
  // destroyed.
  ~FaxSettingsTest() override { InstallSettingsStore(nullptr); }
  QTemporaryDir dir_;
  // Declared after dir_ and so destroyed before it: the store goes first, then the folder with its
  // file.
  std::unique_ptr<platform::SettingsStore> store_;
};

TEST_F(FaxSettingsTest, ValuesHaveDefaultsAndSurviveInTheStore) {
  int32_t value = 0;
  ASSERT_TRUE(ReadSetting(7, 10, 11, &value));
  EXPECT_EQ(value, 42) << "nothing stored: the default";
  ASSERT_TRUE(WriteSetting(7, 10, 11, -1));
  ASSERT_TRUE(ReadSetting(7, 10, 11, &value));
  EXPECT_EQ(value, -1);
  // Read past the fax settings, directly from the store and in lower case, to show where the value
  // really lies and that names match without case.
  auto stored = store_->GetValue(platform::SettingsRoot::CurrentUser,
                                 "software\\velmora\\test\\general", "answer");
  ASSERT_TRUE(stored) << "kept under the current user, names without case";
  EXPECT_EQ(stored->type, platform::ValueType::Dword);

  // A marker: a read that fails must leave the caller's value alone, so 5 is still there after all
  // three refusals.
  value = 5;
  EXPECT_FALSE(ReadSetting(7, 10, 12, &value)) << "no such key";
  EXPECT_FALSE(ReadSetting(8, 10, 11, &value)) << "no such store";
  EXPECT_FALSE(WriteSetting(7, 99, 11, 1)) << "no such section";
  EXPECT_EQ(value, 5);
}

TEST_F(FaxSettingsTest, AMissingKeyIsNotAnEmptyOne) {
  CSettingsStore& s = SettingsStore();
  // A key that was never written gives an empty optional, not an empty list, so callers have to
  // test the result before using it.
  EXPECT_FALSE(s.TextValues("Software\\Velmora\\Test\\Covers"));
  ASSERT_TRUE(s.WriteText("Software\\Velmora\\Test\\Covers", "b.cov", "B"));
  ASSERT_TRUE(s.WriteText("Software\\Velmora\\Test\\Covers", "a.cov", "A"));
  auto values = s.TextValues("Software\\Velmora\\Test\\Covers");
  ASSERT_TRUE(values);
  // b.cov was written first and stays first; the values are not sorted by name.
  EXPECT_EQ(*values, (std::vector<std::pair<std::string, std::string>>{{"b.cov", "B"},
                                                                       {"a.cov", "A"}}))
      << "in the order they were written";
}

TEST(HostOptions, ParsesTheCommandLine) {
  // No arguments means the outbox back end. An unknown back end, an option without its value and
  // an unknown option are refused, each with an error text; the empty backEnd in those rows is not
  // compared.
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* backEnd;
  } cases[] = {
      {{}, true, "outbox"},
      {{"--backend", "sendfax", "--sendfax", "/usr/bin/sendfax"}, true, "sendfax"},
      {{"--outbox", "/tmp/o", "--wizard"}, true, "outbox"},
      {{"--backend", "fax-by-shell"}, false, ""},
      {{"--outbox"}, false, ""},
      {{"-rf"}, false, ""},
  };
  for (const Case& c : cases) {
    HostOptions options;
    std::string error;
    ASSERT_EQ(ParseHostOptions(c.args, &options, &error), c.ok) << error;
    if (c.ok) EXPECT_EQ(options.backEnd, c.backEnd);
    else EXPECT_FALSE(error.empty());
  }
}

}  // namespace
