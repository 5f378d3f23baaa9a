#include "platform/settings/SettingsStore.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using platform::SettingsRoot;
using platform::SettingsStore;
using platform::SettingsValue;
using platform::ValueType;

namespace {

constexpr SettingsRoot kUser = SettingsRoot::CurrentUser;

SettingsValue Text(std::string text) { return {ValueType::Text, std::move(text), 0}; }
SettingsValue Dword(std::uint32_t n) { return {ValueType::Dword, {}, n}; }

class SettingsStoreTest : public testing::Test {
 protected:
  std::string StorePath() const { return dir_.filePath("registry.db").toStdString(); }
  std::unique_ptr<SettingsStore> OpenStore() {
    return SettingsStore::Open(StorePath(), [this](const std::string& m) { reports_.push_back(m); });
  }

  QTemporaryDir dir_;
  std::vector<std::string> reports_;
};

TEST_F(SettingsStoreTest, ValuesKeepTheirTypeAndAreReadBackAfterReopening) {
  {
    auto store = OpenStore();
    ASSERT_FALSE(store->IsFallback());
    EXPECT_TRUE(store->SetValue(kUser, "A\\B", "Name", Text("text")));
    EXPECT_TRUE(store->SetValue(kUser, "A\\B", "Count", Dword(0xFFFFFFFFu)));
    EXPECT_TRUE(store->SetValue(kUser, "A\\B", "Layout",
                                {ValueType::Binary, std::string("\0\1\2\xff", 4), 0}));
    EXPECT_TRUE(store->SetValue(kUser, "A\\B", "", Text("unnamed")));
  }
  auto store = OpenStore();
  EXPECT_TRUE(reports_.empty());
  auto text = store->GetValue(kUser, "A\\B", "Name");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->type, ValueType::Text);
  EXPECT_EQ(text->bytes, "text");
  auto count = store->GetValue(kUser, "A\\B", "Count");
  ASSERT_TRUE(count);
  EXPECT_EQ(count->type, ValueType::Dword);
  EXPECT_EQ(count->number, 0xFFFFFFFFu);
  auto layout = store->GetValue(kUser, "A\\B", "Layout");
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->type, ValueType::Binary);
  EXPECT_EQ(layout->bytes, std::string("\0\1\2\xff", 4));
  EXPECT_EQ(store->GetValue(kUser, "A\\B", "")->bytes, "unnamed");
}

TEST_F(SettingsStoreTest, NamesCompareWithoutCaseButKeepTheirFirstSpelling) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetValue(kUser, "Software\\Suite", "DownloadPath", Text("/a")));
  ASSERT_TRUE(store->SetValue(kUser, "SOFTWARE\\suite", "downloadpath", Text("/b")));
  EXPECT_EQ(store->GetValue(kUser, "software\\SUITE", "DOWNLOADPATH")->bytes, "/b");
  EXPECT_EQ(store->SubkeyName(kUser, "", 0), "Software");
  EXPECT_EQ(store->ValueName(kUser, "software\\suite", 0), "DownloadPath");
  EXPECT_FALSE(store->ValueName(kUser, "software\\suite", 1));
  // Case folding reaches beyond ASCII.
  ASSERT_TRUE(store->SetValue(kUser, "Ä", "Größe", Dword(1)));
  EXPECT_TRUE(store->GetValue(kUser, "ä", "GRÖßE"));
}

TEST_F(SettingsStoreTest, RootsAreSeparateTrees) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetValue(SettingsRoot::Machine, "K", "V", Dword(2)));
  EXPECT_FALSE(store->KeyExists(kUser, "K"));
  EXPECT_FALSE(store->KeyExists(SettingsRoot::Classes, "K"));
  EXPECT_TRUE(store->KeyExists(SettingsRoot::Machine, "K"));
}

TEST_F(SettingsStoreTest, PathsSkipEmptyNames) {
  auto store = OpenStore();
  ASSERT_TRUE(store->CreateKey(kUser, "\\A\\\\B\\"));
  EXPECT_TRUE(store->KeyExists(kUser, "A\\B"));
  EXPECT_FALSE(store->SubkeyName(kUser, "A", 1));
}

TEST_F(SettingsStoreTest, EnumerationListsSubkeysByNameAndValuesInWritingOrder) {
  auto store = OpenStore();
  for (const char* key : {"b", "C", "a"}) ASSERT_TRUE(store->CreateKey(kUser, std::string("K\\") + key));
  for (const char* value : {"z", "y", "x"}) ASSERT_TRUE(store->SetValue(kUser, "K", value, Dword(0)));
  ASSERT_TRUE(store->SetValue(kUser, "K", "z", Dword(5)));  // rewriting keeps its place
  std::vector<std::string> keys, values;
  for (int i = 0; auto name = store->SubkeyName(kUser, "K", i); ++i) keys.push_back(*name);
  for (int i = 0; auto name = store->ValueName(kUser, "K", i); ++i) values.push_back(*name);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_EQ(values, (std::vector<std::string>{"z", "y", "x"}));
  EXPECT_FALSE(store->SubkeyName(kUser, "K", -1));
  EXPECT_FALSE(store->SubkeyName(kUser, "Missing", 0));
}

TEST_F(SettingsStoreTest, DeletingAKeyWithSubkeysNeedsTheRecursiveForm) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetValue(kUser, "Top\\Mid\\Leaf", "v", Dword(1)));
  ASSERT_TRUE(store->SetValue(kUser, "Top\\Mid", "w", Dword(1)));
  ASSERT_TRUE(store->SetValue(kUser, "Top\\Other", "v", Dword(1)));
  ASSERT_TRUE(store->SetValue(kUser, "Topper", "v", Dword(1)));

  EXPECT_FALSE(store->DeleteKey(kUser, "Top\\Mid", false));
  EXPECT_TRUE(store->KeyExists(kUser, "Top\\Mid\\Leaf"));
  EXPECT_TRUE(store->DeleteKey(kUser, "top\\mid", true));
  EXPECT_FALSE(store->KeyExists(kUser, "Top\\Mid"));
  EXPECT_FALSE(store->GetValue(kUser, "Top\\Mid\\Leaf", "v"));
  EXPECT_TRUE(store->KeyExists(kUser, "Top\\Other"));
  EXPECT_TRUE(store->KeyExists(kUser, "Topper"));
  // A key with values but no subkeys goes with the plain form.
  EXPECT_TRUE(store->DeleteKey(kUser, "Top\\Other", false));
  // Roots and missing keys are not deleted.
  EXPECT_FALSE(store->DeleteKey(kUser, "", true));
  EXPECT_FALSE(store->DeleteKey(kUser, "Nowhere", true));
}

TEST_F(SettingsStoreTest, DeleteValueReportsWhetherThereWasOne) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetValue(kUser, "K", "v", Text("")));
  EXPECT_TRUE(store->DeleteValue(kUser, "K", "V"));
  EXPECT_FALSE(store->DeleteValue(kUser, "K", "v"));
  EXPECT_FALSE(store->DeleteValue(kUser, "Missing", "v"));
}

TEST_F(SettingsStoreTest, TransactionsCommitOrRollBackAsOne) {
  auto store = OpenStore();
  {
    SettingsStore::Transaction tx(*store);
    ASSERT_TRUE(store->SetValue(kUser, "K", "a", Dword(1)));
    {
      SettingsStore::Transaction inner(*store);
      ASSERT_TRUE(store->SetValue(kUser, "K", "b", Dword(2)));
    }  // the inner one is dropped, the outer goes on
    ASSERT_TRUE(store->SetValue(kUser, "K", "c", Dword(3)));
    EXPECT_TRUE(tx.Commit());
  }
  EXPECT_TRUE(store->GetValue(kUser, "K", "a"));
  EXPECT_FALSE(store->GetValue(kUser, "K", "b"));
  EXPECT_TRUE(store->GetValue(kUser, "K", "c"));
  {
    SettingsStore::Transaction tx(*store);
    ASSERT_TRUE(store->SetValue(kUser, "K", "d", Dword(4)));
  }
  EXPECT_FALSE(store->GetValue(kUser, "K", "d"));
}

TEST_F(SettingsStoreTest, NameAndDataTextAreNeverReadAsSql) {
  auto store = OpenStore();
  const std::string hostile = "x'); DROP TABLE vals; --";
  ASSERT_TRUE(store->SetValue(kUser, hostile, hostile, Text(hostile)));
  EXPECT_EQ(store->GetValue(kUser, hostile, hostile)->bytes, hostile);
  EXPECT_TRUE(store->SetValue(kUser, "K", "v", Dword(1)));
}

// Each writer adds its own values and bumps a shared counter in a transaction; with two
// processes at it at once, every value and every increment must arrive.
TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kWrites = 150;
  std::vector<pid_t> children;
  for (int writer = 0; writer < 2; ++writer) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto store = SettingsStore::Open(StorePath(), nullptr);
      int failures = store->IsFallback() ? 1 : 0;
      for (int i = 0; i < kWrites; ++i) {
        const std::string name = "w" + std::to_string(writer) + "_" + std::to_string(i);
        if (!store->SetValue(kUser, "Shared", name, Dword(i))) ++failures;
        SettingsStore::Transaction tx(*store);
        auto counter = store->GetValue(kUser, "Shared", "Counter");
        const std::uint32_t next = (counter ? counter->number : 0) + 1;
        if (!store->SetValue(kUser, "Shared", "Counter", Dword(next)) || !tx.Commit()) ++failures;
      }
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetValue(kUser, "Shared", "Counter")->number, 2u * kWrites);
  for (int writer = 0; writer < 2; ++writer) {
    for (int i = 0; i < kWrites; ++i) {
      const std::string name = "w" + std::to_string(writer) + "_" + std::to_string(i);
      EXPECT_TRUE(store->GetValue(kUser, "Shared", name)) << name;
    }
  }
}

// Threads of one program share one connection; a transaction of one thread must not take
// in the writes of another.
TEST_F(SettingsStoreTest, ThreadsOfOneProgramDoNotSlipIntoEachOthersTransactions) {
  auto store = OpenStore();
  constexpr int kRounds = 200;
  auto bump = [&] {
    for (int i = 0; i < kRounds; ++i) {
      SettingsStore::Transaction tx(*store);
      auto counter = store->GetValue(kUser, "K", "Counter");
      store->SetValue(kUser, "K", "Counter", Dword((counter ? counter->number : 0) + 1));
      if (i % 2 == 0) tx.Commit();  // the odd rounds roll back
    }
  };
  std::thread a(bump), b(bump);
  a.join();
  b.join();
  EXPECT_EQ(store->GetValue(kUser, "K", "Counter")->number, static_cast<std::uint32_t>(kRounds));
}

struct UnusableFile {
  const char* label;
  std::string (*make)(const std::string& path);  // returns the bytes left in the file
};

std::string NotADatabase(const std::string& path) {
  const std::string bytes(4096, 'x');
  WriteWhole(path, bytes);
  return bytes;
}

std::string ForeignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  const int rc = sqlite3_exec(db, "CREATE TABLE notes(x); INSERT INTO notes VALUES(1);",
                              nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc == SQLITE_OK ? ReadWhole(path) : std::string();
}

std::string DamagedStore(const std::string& path) {
  SettingsStore::Open(path, nullptr)->SetValue(kUser, "K", "v", Dword(1));
  std::string bytes = ReadWhole(path);
  for (size_t i = 0; i < 16 && i < bytes.size(); ++i) bytes[i] = '\x5a';
  WriteWhole(path, bytes);
  return bytes;
}

TEST_F(SettingsStoreTest, AnUnusableFileIsLeftAloneAndTheStoreRunsInMemory) {
  const UnusableFile cases[] = {
      {"not a database", NotADatabase},
      {"another program's database", ForeignDatabase},
      {"store with a damaged header", DamagedStore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir dir;
    const std::string path = dir.filePath("registry.db").toStdString();
    const std::string before = c.make(path);
    ASSERT_FALSE(before.empty());
    std::vector<std::string> reports;
    auto store = SettingsStore::Open(path, [&](const std::string& m) { reports.push_back(m); });
    ASSERT_TRUE(store->IsFallback());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(path), std::string::npos);
    EXPECT_TRUE(store->SetValue(kUser, "K", "v", Text("in memory")));
    EXPECT_EQ(store->GetValue(kUser, "K", "v")->bytes, "in memory");
    store.reset();
    EXPECT_EQ(ReadWhole(path), before);
  }
}

TEST_F(SettingsStoreTest, AFileThatCannotBeCreatedGivesAStoreInMemory) {
  const std::string blocker = dir_.filePath("plain-file").toStdString();
  WriteWhole(blocker, "x");
  // A plain file where the folder of the store, or one of its parents, should be.
  for (const std::string& path : {blocker + "/registry.db", blocker + "/velmora/registry.db"}) {
    SCOPED_TRACE(path);
    std::vector<std::string> reports;
    auto store = SettingsStore::Open(path, [&](const std::string& m) { reports.push_back(m); });
    EXPECT_TRUE(store->IsFallback());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(std::strerror(ENOTDIR)), std::string::npos) << reports[0];
    EXPECT_TRUE(store->SetValue(kUser, "K", "v", Dword(7)));
    EXPECT_EQ(store->GetValue(kUser, "K", "v")->number, 7u);
  }
}

// A file the user may read but not write (left behind by a run as another user, say) would
// otherwise swallow every change without a word.
TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenIsReportedAndLeftAlone) {
  SettingsStore::Open(StorePath(), nullptr)->SetValue(kUser, "K", "v", Dword(1));
  const std::string before = ReadWhole(StorePath());
  ASSERT_EQ(chmod(StorePath().c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir_.path().toUtf8().constData(), 0777), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Root writes whatever the mode says, so the file is opened as an ordinary user.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    int reports = 0;
    auto store = SettingsStore::Open(StorePath(), [&](const std::string&) { ++reports; });
    const bool inMemory = store->IsFallback() && store->SetValue(kUser, "K", "v", Dword(2)) &&
                          store->GetValue(kUser, "K", "v")->number == 2;
    _exit(reports == 1 && inMemory ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become another user";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadWhole(StorePath()), before);
}

TEST_F(SettingsStoreTest, MissingFoldersOfTheFileAreCreated) {
  const std::string path = dir_.filePath("a/b/registry.db").toStdString();
  auto store = SettingsStore::Open(path, nullptr);
  EXPECT_FALSE(store->IsFallback());
  EXPECT_TRUE(store->SetValue(kUser, "K", "v", Dword(1)));
}

}  // namespace
