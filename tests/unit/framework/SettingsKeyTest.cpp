/*
 * Checks the settings store through CSettingsKey, which holds a root, a fixed base path and a
 * current path that moves. ChangeKey and CreateKey move the current path, and reads, writes,
 * enumeration and deletion work relative to it, so the order of calls decides which key is meant.
 * Values keep their type, and a read of the wrong type gives the same result as a missing value.
 * CSettingsTransaction groups the writes of several keys until Commit.
 */
#include "framework/settings/SettingsKey.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Root = CSettingsKey::Root;
// The trailing backslash is part of the expected path: an unknown kind gives exactly this text,
// with no name after it.
const std::string kSuite = "SOFTWARE\\Velmora\\Internet Suite\\CurrentVersion\\";

class SettingsKeyTest : public testing::Test {
 protected:
  TempSettings settings_;
};

TEST_F(SettingsKeyTest, ConstructionFormsFixTheBasePath) {
  // The first case takes the last part of its path from this title, so the title must be set
  // before the table below builds its keys.
  CSettingsKey::SetProgramTitle("FTP");
  struct Case {
    const char* label;
    CSettingsKey key;
    std::string base;
  } cases[] = {
      {"program", CSettingsKey(Root::CurrentUser), kSuite + "FTP"},
      {"general", CSettingsKey(Root::CurrentUser, CSettingsKey::kGeneral), kSuite + "General"},
      {"classes", CSettingsKey(Root::Machine, CSettingsKey::kClsid), kSuite + "CLSID"},
      {"schemes", CSettingsKey(Root::Machine, CSettingsKey::kSchemes), kSuite + "Schemes"},
      {"url types", CSettingsKey(Root::Machine, CSettingsKey::kUrlTypes), kSuite + "URLTypes"},
      {"named", CSettingsKey(Root::CurrentUser, CSettingsKey::kNamed, "Extra"), kSuite + "Extra"},
      {"unknown kind", CSettingsKey(Root::CurrentUser, 9, "Ignored"), kSuite},
      {"path", CSettingsKey(Root::Classes, std::string(".ftp")), ".ftp"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.key.BasePath(), c.base);
    EXPECT_EQ(c.key.CurrentPath(), c.base);
  }
}

// A path is added after a backslash unless it starts with one, in which case it replaces
// everything after the base. From B\X, "\Sub" gives B\Sub and "Sub" gives B\X\Sub. An empty path
// adds just the backslash, so a following "Sub" ends up behind two of them.
TEST_F(SettingsKeyTest, ChangeKeyAndCreateKeyMoveTheCurrentPath) {
  struct Case {
    const char* start;  // ChangeKey applied first, from the base path "B"
    const char* path;
    const char* current;
  } cases[] = {
      {"", "Sub", "B\\\\Sub"},          // the empty path left a lone backslash
      {nullptr, "Sub", "B\\Sub"},
      {nullptr, "\\Sub", "B\\Sub"},
      {"X", "\\Sub", "B\\Sub"},        // a leading backslash starts at the base again
      {"X", "Sub", "B\\X\\Sub"},
      {"X", "\\", "B"},
      {nullptr, "", "B\\"},            // the empty path appends a lone backslash
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start ? c.start : "(none)") + " then " + c.path);
    // Two keys take the same first step, then one uses ChangeKey and the other CreateKey. Both
    // must end on the same path.
    CSettingsKey changed(Root::CurrentUser, std::string("B"));
    CSettingsKey created(Root::CurrentUser, std::string("B"));
    if (c.start) {
      changed.ChangeKey(c.start);
      created.ChangeKey(c.start);
    }
    changed.ChangeKey(c.path);
    EXPECT_EQ(changed.CurrentPath(), c.current);
    EXPECT_TRUE(created.CreateKey(c.path));
    EXPECT_EQ(created.CurrentPath(), c.current);
  }
}

TEST_F(SettingsKeyTest, CreateKeyBuildsItsTargetLikeChangeKey) {
  CSettingsKey key(Root::CurrentUser, std::string("Base"));
  key.ChangeKey("Here");
  ASSERT_TRUE(key.CreateKey("\\Beside"));
  // This second key never moves from Base, so its questions are answered from there wherever the
  // first key has gone.
  CSettingsKey check(Root::CurrentUser, std::string("Base"));
  EXPECT_TRUE(check.KeyExists("Beside"));
  EXPECT_FALSE(check.KeyExists("Here\\Beside"));
  // CreateKey moved the first key to Base\Beside, so the new key lands below that and not below
  // Here.
  ASSERT_TRUE(key.CreateKey("Deeper"));
  EXPECT_TRUE(check.KeyExists("Beside\\Deeper"));
}

TEST_F(SettingsKeyTest, ReadsFollowTheStoredType) {
  CSettingsKey key(Root::CurrentUser, CSettingsKey::kGeneral);
  ASSERT_TRUE(key.SetString("Text", "12"));
  ASSERT_TRUE(key.SetString("Empty", ""));
  ASSERT_TRUE(key.SetDword("Number", 12));
  // The explicit length is needed because the data starts with a zero byte, at which a plain
  // literal would end.
  ASSERT_TRUE(key.SetBinary("Bytes", std::string("\0ab", 3)));

  EXPECT_EQ(key.GetDword("Text"), 0u);     // text is never read as a number
  EXPECT_EQ(key.GetString("Number"), "");  // nor a number as text
  EXPECT_EQ(key.GetString("Text"), "12");
  EXPECT_EQ(key.GetDword("Number"), 12u);
  std::string bytes;
  EXPECT_TRUE(key.GetBinary("Bytes", bytes));
  EXPECT_EQ(bytes, std::string("\0ab", 3));
  // A failed read must also empty the output, which still holds the three bytes from the read
  // before.
  EXPECT_FALSE(key.GetBinary("Text", bytes));
  EXPECT_TRUE(bytes.empty());

  // Missing and empty read the same; only ValueExists tells them apart.
  EXPECT_EQ(key.GetString("Missing"), "");
  EXPECT_EQ(key.GetString("Empty"), "");
  EXPECT_FALSE(key.ValueExists("Missing"));
  EXPECT_TRUE(key.ValueExists("Empty"));
  EXPECT_TRUE(key.ValueExists("number"));  // whatever the type, and without case
}

TEST_F(SettingsKeyTest, TheUnnamedValueIsSeparateFromNamedOnes) {
  CSettingsKey key(Root::Classes, std::string(".ftp"));
  EXPECT_EQ(key.GetDefault(), "");
  EXPECT_FALSE(key.ValueExists(""));
  ASSERT_TRUE(key.SetDefault("Velmora.FtpSite"));
  ASSERT_TRUE(key.SetString("Content Type", "x"));
  EXPECT_EQ(key.GetDefault(), "Velmora.FtpSite");
  EXPECT_EQ(key.GetString(""), "Velmora.FtpSite");
  // The empty name addresses the unnamed value alone, so deleting it leaves the named one beside
  // it.
  EXPECT_TRUE(key.DeleteValue(""));
  EXPECT_EQ(key.GetString("Content Type"), "x");
}

TEST_F(SettingsKeyTest, TheStringBufferIsClearedByEveryRead) {
  CSettingsKey key(Root::CurrentUser, std::string("K"));
  key.SetString("A", "alpha");
  // GetString returns a reference to a buffer that the key uses again. A caller that needs the
  // text after the next read must copy it.
  const std::string& buffer = key.GetString("A");
  EXPECT_EQ(buffer, "alpha");
  key.GetString("Missing");
  EXPECT_EQ(buffer, "");
}

TEST_F(SettingsKeyTest, AReadCreatesTheKeyItReadsFrom) {
  CSettingsKey key(Root::CurrentUser, std::string("Fresh"));
  key.GetDword("x");
  // The check goes through a key above Fresh, so it cannot be the check that created it.
  CSettingsKey top(Root::CurrentUser, std::string(""));
  EXPECT_TRUE(top.KeyExists("Fresh"));
}

TEST_F(SettingsKeyTest, EnumerationByIndexEndsWithFalse) {
  CSettingsKey key(Root::CurrentUser, std::string("List"));
  key.SetDword("One", 1);
  key.SetDword("Two", 2);
  key.CreateKey("Child");
  // CreateKey moved the current path into Child. Without the way back to the base, the loops would
  // list the empty child.
  key.ChangeKey("\\");
  std::vector<std::string> values, keys;
  std::string name;
  for (int i = 0; key.EnumValue(i, name); ++i) values.push_back(name);
  for (int i = 0; key.EnumKey(i, name); ++i) keys.push_back(name);
  EXPECT_EQ(values, (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(keys, (std::vector<std::string>{"Child"}));
  // The call that ends the loop also clears the name, so no stale entry remains in it.
  EXPECT_TRUE(name.empty());
}

// Builds Top\A\B\C with a value at the bottom and one in A, plus a sibling. Deleting A must take
// everything below it and leave Keep.
TEST_F(SettingsKeyTest, DeleteKeyRemovesNestedKeys) {
  CSettingsKey key(Root::CurrentUser, std::string("Top"));
  key.CreateKey("A\\B\\C");
  key.SetDword("deep", 1);
  key.ChangeKey("\\A");
  key.SetString("mid", "m");
  // Back to the base before creating Keep, and again after it, since both ChangeKey and CreateKey
  // move the path. DeleteKey would otherwise look for A in the wrong place.
  key.ChangeKey("\\");
  key.CreateKey("Keep");
  key.ChangeKey("\\");
  EXPECT_TRUE(key.DeleteKey("A"));
  EXPECT_FALSE(key.KeyExists("A"));
  EXPECT_FALSE(key.KeyExists("A\\B\\C"));
  EXPECT_TRUE(key.KeyExists("Keep"));
  EXPECT_FALSE(key.DeleteKey("A"));
}

// The first block ends without Commit, and its write must be gone afterwards. The second makes the
// same writes and commits, and then both roots hold their values.
TEST_F(SettingsKeyTest, ATransactionGroupsTheWritesOfEveryKey) {
  {
    CSettingsTransaction tx;
    CSettingsKey(Root::CurrentUser, std::string("T")).SetDword("a", 1);
    CSettingsKey(Root::Machine, std::string("T")).SetDword("b", 2);
  }
  EXPECT_FALSE(CSettingsKey(Root::CurrentUser, std::string("T")).ValueExists("a"));
  {
    CSettingsTransaction tx;
    CSettingsKey(Root::CurrentUser, std::string("T")).SetDword("a", 1);
    CSettingsKey(Root::Machine, std::string("T")).SetDword("b", 2);
    EXPECT_TRUE(tx.Commit());
  }
  EXPECT_EQ(CSettingsKey(Root::CurrentUser, std::string("T")).GetDword("a"), 1u);
  EXPECT_EQ(CSettingsKey(Root::Machine, std::string("T")).GetDword("b"), 2u);
}

}  // namespace
