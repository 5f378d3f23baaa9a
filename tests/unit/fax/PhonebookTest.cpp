// The phonebook file: folders, persons and groups with tagged properties.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include "faxhost/phonebook/Phonebook.h"

using namespace faxtide;

namespace {

// Runs the phonebook against real SQLite files in a temporary folder and checks what a second
// opening of the same file gives back. The fixture's Reopen drops the open book and opens the file
// again, so assertions after it read stored data and not objects in memory. Entries are reached by
// id: the empty id opens the root, the root's contents give the folder, and the folder takes
// persons and groups. RunSql writes to a file behind the phonebook's back, to set up rows and
// tables it did not make itself.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

class PhonebookTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void Reopen() {
    // The old book has to go first: plain assignment would open the file a second time while the
    // first connection still held it.
    book_.reset();
    std::string error;
    book_ = CPhonebook::Open(dir_.filePath("book.db").toStdString(), &error);
    ASSERT_TRUE(book_) << error;
  }
  // Works because a new phonebook already holds a folder: the empty id opens the root, and its
  // first row carries the folder's id. With no rows at(0) throws.
  EntryId FirstFolder() {
    auto root = book_->OpenEntry({}, kIidContainer);
    return std::get<EntryId>(FindTag(root->Contents()->at(0), kTagEntryId)->value);
  }
  // Declared before book_, so it is destroyed after it: the database is closed before its folder
  // is deleted.
  QTemporaryDir dir_;
  std::unique_ptr<CPhonebook> book_;
};

TEST_F(PhonebookTest, ANewPhonebookHasOneFolderThatTakesNewEntries) {
  auto root = book_->OpenEntry({}, kIidOpenedEntry);
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->QueryInterface(kIidContainer));
  ContentsTable folders = *root->Contents();
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(TextOf(folders[0], kTagDisplayName), "Personal Phonebook");
  EXPECT_EQ(NumberOf(folders[0], kTagFolderFlags), kFolderAllowsNewEntries);
  Reopen();
  EXPECT_EQ(book_->OpenEntry({}, kIidContainer)->Contents()->size(), 1u)
      << "opening again adds no second folder";
}

TEST_F(PhonebookTest, EntriesAnswerOnlyForTheirOwnInterfaces) {
  EntryId folder = FirstFolder();
  EntryId person = book_->AddPerson(folder, "Ann Smith", "1", "617", "555-0100");
  EntryId group = book_->AddGroup(folder, "Team", {person});
  // A null iid asks for no interface in particular. The id {1, 2, 3} is shorter than the eight
  // bytes of a real one, and row 999 has the right form but no entry behind it; both give null.
  struct Case {
    EntryId id;
    const char* iid;
    bool opens;
  } cases[] = {
      {person, kIidPerson, true},      {person, kIidGroup, false},
      {person, kIidContainer, false},  {person, kIidOpenedEntry, true},
      {group, kIidGroup, true},        {group, kIidPerson, false},
      {folder, kIidContainer, true},   {{}, kIidContainer, true},
      {{1, 2, 3}, nullptr, false},     {CPhonebook::MakeEntryId(999), nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(book_->OpenEntry(c.id, c.iid) != nullptr, c.opens) << (c.iid ? c.iid : "any");
}

TEST_F(PhonebookTest, ANewPersonIsStoredOnlyWhenSaved) {
  auto folder = book_->OpenEntry(FirstFolder(), kIidContainer);
  auto person = folder->CreatePerson();
  ASSERT_TRUE(person);
  EXPECT_TRUE(person->SetText(kTagFirstName, "Ann"));
  EXPECT_TRUE(person->SetText(kTagLastName, "Smith"));
  EXPECT_TRUE(person->SetText(kTagLocalNumber, "555-0100"));
  EXPECT_TRUE(person->SetInt16(kTagEntryOrigin, kOriginTypedRecipient));
  EXPECT_FALSE(person->SetText(kTagEntryOrigin, "wrong type"));
  EXPECT_FALSE(person->SetProperty(kTagFolderFlags, std::string("x")));
  EXPECT_TRUE(folder->Contents()->empty());
  ASSERT_TRUE(person->SaveChanges());
  EntryId id = person->Id();
  ASSERT_EQ(id.size(), 8u);
  // A first byte above 127 shows up code that carries ids through signed characters, where such a
  // byte would turn negative.
  EXPECT_GT(id[0], 127) << "entry ids use the whole byte range";

  Reopen();
  auto again = book_->OpenEntry(id, kIidPerson);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetText(kTagDisplayName), "Ann Smith") << "made from the two names";
  EXPECT_EQ(again->GetText(kTagLocalNumber), "555-0100");
  EXPECT_EQ(std::get<int32_t>(*again->GetProperty(kTagEntryOrigin)), kOriginTypedRecipient);
  ContentsTable rows = *book_->OpenEntry(FirstFolder(), kIidContainer)->Contents();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(NumberOf(rows[0], kTagObjectType), kPersonObject);
}

TEST_F(PhonebookTest, ListPropertiesAndQuotesSurviveTheFile) {
  // Pasted into a statement as it stands, the apostrophe would end the SQL text early; the name
  // has to come back character for character.
  EntryId id = book_->AddPerson(FirstFolder(), "O'Brien; DROP TABLE props", "", "", "1");
  auto person = book_->OpenEntry(id, kIidPerson);
  ASSERT_TRUE(person->SetProperty(kTagDialLocations, std::vector<std::string>{"Home", "Work"}));
  ASSERT_TRUE(person->SetProperty(kTagDialChoice, std::vector<int16_t>{1, 2}));
  ASSERT_TRUE(person->SaveChanges());
  Reopen();
  person = book_->OpenEntry(id, kIidPerson);
  EXPECT_EQ(person->GetText(kTagDisplayName), "O'Brien; DROP TABLE props");
  EXPECT_EQ(std::get<std::vector<std::string>>(*person->GetProperty(kTagDialLocations)),
            (std::vector<std::string>{"Home", "Work"}));
  EXPECT_EQ(std::get<std::vector<int16_t>>(*person->GetProperty(kTagDialChoice)),
            (std::vector<int16_t>{1, 2}));
}

TEST_F(PhonebookTest, GroupsKeepTheirMembersInOrder) {
  EntryId folder = FirstFolder();
  EntryId b = book_->AddPerson(folder, "B", "", "", "2");
  EntryId a = book_->AddPerson(folder, "A", "", "", "1");
  // B comes before A here, so a list sorted by name would fail the next check.
  EntryId group = book_->AddGroup(folder, "Both", {b, a});
  EXPECT_EQ(book_->GroupMembers(group), (CEntryIdList{b, a}));
  EXPECT_TRUE(book_->GroupMembers(a).empty());
  EXPECT_TRUE(book_->AddGroup(a, "not in a person", {}).empty());
}

TEST_F(PhonebookTest, AnEntryBeyondWhatAnEntryIdHoldsNeverOpensAnother) {
  EntryId folder = FirstFolder();
  EntryId ann = book_->AddPerson(folder, "Ann", "", "", "555-0100");
  book_.reset();
  // Written by something else: row numbers an entry id of this phonebook cannot name.
  std::string parent = std::to_string(*CPhonebook::RowOf(folder));
  // Row 4294967298 is 2^32 + 2: kept in 32 bits it would become 2 and name a different row. Zero
  // and minus seven try the other end of the range.
  std::string sql;
  for (auto [row, name] : {std::pair<int64_t, const char*>{(int64_t{1} << 32) + 2, "Big"},
                           {0, "Zero"},
                           {-7, "Minus"}})
    sql += "INSERT INTO entries(id, parent, type) VALUES(" + std::to_string(row) + ", " + parent +
           ", 6); INSERT INTO props VALUES(" + std::to_string(row) + ", " +
           std::to_string(kTagDisplayName) + ", '" + name + "');";
  RunSql(dir_.filePath("book.db").toStdString(), sql);
  Reopen();
  ContentsTable rows = *book_->OpenEntry(folder, kIidContainer)->Contents();
  ASSERT_EQ(rows.size(), 4u);
  for (const ContentsRow& row : rows) {
    std::string name = TextOf(row, kTagDisplayName).value_or("");
    std::unique_ptr<CPhonebookObject> entry =
        book_->OpenEntry(std::get<EntryId>(FindTag(row, kTagEntryId)->value));
    EXPECT_EQ(entry != nullptr, name == "Ann") << name;
    if (entry) {
      EXPECT_EQ(entry->GetText(kTagDisplayName), name);
    }
  }
  EXPECT_TRUE(book_->OpenEntry(ann, kIidPerson));
}

TEST(PhonebookFile, ADamagedFileIsAClearError) {
  QTemporaryDir dir;
  std::string good = dir.filePath("good.db").toStdString();
  {
    std::string error;
    // The returned book is a temporary, destroyed at the end of this statement, so the database is
    // closed before its bytes are read below.
    ASSERT_TRUE(CPhonebook::Open(good, &error));
  }
  QFile goodFile(QString::fromStdString(good));
  ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
  QByteArray whole = goodFile.readAll();
  // Half the file plus 100 bytes never ends on a page boundary, as SQLite pages are multiples of
  // 512 bytes: 8192 bytes would become 4196. The start stays intact, so the damage lies further
  // in.
  struct Case {
    const char* name;
    QByteArray content;  // empty: a database with a table of another layout
  } cases[] = {
      {"not a database", QByteArray(4096, 'x')},
      {"cut short", whole.left(whole.size() / 2 + 100)},
      {"another program's tables", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.filePath(QString(c.name).replace(' ', '-') + ".db").toStdString();
    if (c.content.isEmpty()) {
      // A sound database whose entries table lacks the parent and type columns, so neither the
      // file header nor the table's name gives the mismatch away.
      RunSql(path, "CREATE TABLE entries(id INTEGER PRIMARY KEY, name TEXT)");
    } else {
      QFile f(QString::fromStdString(path));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    std::string error;
    EXPECT_FALSE(CPhonebook::Open(path, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PhonebookFile, AnUnusableFileIsAClearError) {
  QTemporaryDir dir;
  std::string error;
  std::string path = dir.filePath("not-a-folder").toStdString();
  // A plain file stands where the path needs a folder, so the database can be neither opened nor
  // created there, whatever the user's rights.
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("x", f);
  std::fclose(f);
  EXPECT_FALSE(CPhonebook::Open(path + "/book.db", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
