/*
 * Keeps the phonebook in an SQLite database: entries holds one row for each folder, person or
 * group, props their properties by tag, and members the ordered members of groups. Callers hold
 * CPhonebookObject handles, which collect changes in pending_ until Save writes them in one
 * transaction. Outside this code an entry is known by its EntryId, which MakeEntryId and RowOf
 * convert from and to the row number. The empty id stands for the root, which has no row of its
 * own and lists the folders.
 */
#include "faxhost/phonebook/Phonebook.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "faxhost/files/PrivateData.h"

namespace faxtide {
namespace {

// Differs from row 0, which marks an object not yet saved.
constexpr int64_t kRootRow = -1;
// MakeEntryId puts these bytes first and RowOf refuses an id without them, so changing them would
// invalidate ids kept elsewhere.
constexpr uint8_t kIdMagic[4] = {0xFA, 0x58, 0x50, 0x42};

// One prepared statement; values are always bound, never spliced into the SQL.
class Statement {
 public:
  // When the SQL cannot be prepared stmt_ stays null, and Step and Run then return false. The
  // column getters are meant for use after a Step that returned true.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  bool ok() const { return stmt_ != nullptr; }
  void Bind(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  void Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary such as the result of
    // ListToJson may be gone before the statement runs.
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void BindBlob(int i, const EntryId& v) {
    sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  bool Step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
  // For statements whose rows do not matter: finishing and giving a row both count as success.
  bool Run() {
    if (!stmt_) return false;
    int rc = sqlite3_step(stmt_);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
  }
  int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) {
    // The text is asked for before its length, since reading a value as text can convert it and so
    // change its size in bytes.
    const unsigned char* t = sqlite3_column_text(stmt_, col);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, col))
             : std::string();
  }
  EntryId Blob(int col) {
    const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, col));
    return b ? EntryId(b, b + sqlite3_column_bytes(stmt_, col)) : EntryId();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The type held in the tag decides which kind of value it takes. 16-bit numbers travel as int32_t
// and are checked for range, so 40000 is refused for such a tag but fits a 32-bit one. A type not
// listed here takes no value.
bool FitsTag(uint32_t tag, const PropValue& value) {
  switch (TypeOfTag(tag)) {
    case kTypeInt16:
      return std::holds_alternative<int32_t>(value) && std::get<int32_t>(value) >= INT16_MIN &&
             std::get<int32_t>(value) <= INT16_MAX;
    case kTypeInt32: return std::holds_alternative<int32_t>(value);
    case kTypeText: return std::holds_alternative<std::string>(value);
    case kTypeBinary: return std::holds_alternative<EntryId>(value);
    case kTypeTextList: return std::holds_alternative<std::vector<std::string>>(value);
    case kTypeInt16List: return std::holds_alternative<std::vector<int16_t>>(value);
  }
  return false;
}

// A list goes into one column as a JSON array: the numbers 3 and 7 are stored as [3,7].
std::string ListToJson(const PropValue& value) {
  QJsonArray array;
  if (auto* texts = std::get_if<std::vector<std::string>>(&value))
    for (const std::string& t : *texts) array.append(QString::fromStdString(t));
  if (auto* numbers = std::get_if<std::vector<int16_t>>(&value))
    for (int16_t n : *numbers) array.append(n);
  return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

// The tag's type picks the kind of list. Text that is no JSON array gives nullopt, while an
// element of the wrong kind does not fail the list: it is read as an empty text or as 0.
std::optional<PropValue> ListFromJson(uint32_t tag, const std::string& json) {
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
  if (!doc.isArray()) return std::nullopt;
  if (TypeOfTag(tag) == kTypeTextList) {
    std::vector<std::string> texts;
    for (const QJsonValue& v : doc.array()) texts.push_back(v.toString().toStdString());
    return texts;
  }
  std::vector<int16_t> numbers;
  for (const QJsonValue& v : doc.array()) numbers.push_back(static_cast<int16_t>(v.toInt()));
  return numbers;
}

}  // namespace

// An unsaved object has no id yet. It gives an empty one, just as the root does, and OpenEntry
// takes an empty id for the root, so save before passing the id on.
EntryId CPhonebookObject::Id() const {
  if (row_ == kRootRow || row_ == 0) return {};
  return CPhonebook::MakeEntryId(row_);
}

bool CPhonebookObject::Supports(const char* iid) const {
  std::string want = iid ? iid : "";
  // A null or empty interface name asks for no special kind and fits any object.
  if (want.empty() || want == kIidOpenedEntry) return true;
  if (want == kIidContainer) return type_ == kFolderObject;
  if (want == kIidPerson) return type_ == kPersonObject;
  if (want == kIidGroup) return type_ == kGroupObject;
  return false;
}

CPhonebookObject* CPhonebookObject::QueryInterface(const char* iid) {
  return Supports(iid) ? this : nullptr;
}

// Unsaved changes come first, so a caller reads back what it has just set. Type and id are worked
// out from the object and are not looked up in props; SetProperty refuses both tags, so pending_
// cannot hide them.
std::optional<PropValue> CPhonebookObject::GetProperty(uint32_t tag) const {
  if (auto it = pending_.find(tag); it != pending_.end()) return it->second;
  if (tag == kTagObjectType) return PropValue{type_};
  if (tag == kTagEntryId) return PropValue{Id()};
  if (row_ == 0) return std::nullopt;
  return book_->ReadProperty(row_, tag);
}

std::optional<std::string> CPhonebookObject::GetText(uint32_t tag) const {
  std::optional<PropValue> value = GetProperty(tag);
  if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
  return std::get<std::string>(*value);
}

// Only collects the change, and a second value for the same tag replaces the first. Nothing
// reaches the database before SaveChanges.
bool CPhonebookObject::SetProperty(uint32_t tag, PropValue value) {
  if (tag == kTagObjectType || tag == kTagEntryId || !FitsTag(tag, value)) return false;
  pending_[tag] = std::move(value);
  return true;
}

std::optional<ContentsTable> CPhonebookObject::Contents() const {
  if (type_ != kFolderObject || row_ == 0) return std::nullopt;
  return book_->ContentsOf(row_);
}

std::unique_ptr<CPhonebookObject> CPhonebookObject::CreatePerson() {
  // The root holds only folders, and an unsaved folder has no row that could serve as parent. The
  // new person exists in memory alone, with row 0, until it is saved.
  if (type_ != kFolderObject || row_ == kRootRow || row_ == 0) return nullptr;
  return std::unique_ptr<CPhonebookObject>(new CPhonebookObject(book_, 0, row_, kPersonObject));
}

bool CPhonebookObject::SaveChanges() { return book_->Save(*this); }

// sqlite3_close refuses while statements are open. Here they are locals of the methods, so each is
// finalized before its method returns.
CPhonebook::~CPhonebook() { sqlite3_close(db_); }

std::string CPhonebook::DefaultPath() { return ProgramDataFolder() + "/phonebook.db"; }

std::unique_ptr<CPhonebook> CPhonebook::Open(const std::string& path, std::string* error) {
  // The contacts are the user's alone. SQLite gives its journal, WAL and shared-memory
  // files the mode of the database, so a private database keeps them private; ones left
  // by an earlier, wider run are narrowed too.
  QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
  // The file is created here, still empty, so that SQLite finds it with its private mode and does
  // not create it under the umask. SQLite takes an empty file as a new database.
  if (!MakePrivateFolder(folder.toStdString(), error) || !MakePrivateFile(path, error))
    return nullptr;
  for (const char* companion : {"-journal", "-wal", "-shm"})
    if (!NarrowToOwner(path + companion, error)) return nullptr;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    *error = db ? sqlite3_errmsg(db) : "out of memory";
    // A failed open can still give a handle, which has to be closed. Its message is copied first,
    // because it belongs to the handle.
    sqlite3_close(db);
    return nullptr;
  }
  // From here on the book owns the handle, and the early returns below close it through the
  // destructor.
  std::unique_ptr<CPhonebook> book(new CPhonebook(db));
  // Waits up to five seconds for a lock held by another connection before a statement fails as
  // busy.
  sqlite3_busy_timeout(db, 5000);
  // IF NOT EXISTS lets this run at each opening. The key of props is what makes a second write of
  // a tag a replacement, and the key of members keeps an entry from being in a group twice.
  bool ready = Exec(db, "PRAGMA journal_mode=WAL") &&
               Exec(db,
                    "CREATE TABLE IF NOT EXISTS entries(id INTEGER PRIMARY KEY, "
                    "parent INTEGER NOT NULL, type INTEGER NOT NULL);"
                    "CREATE TABLE IF NOT EXISTS props(entry INTEGER NOT NULL, tag INTEGER NOT NULL,"
                    " value, PRIMARY KEY(entry, tag));"
                    "CREATE TABLE IF NOT EXISTS members(grp INTEGER NOT NULL, "
                    "member INTEGER NOT NULL, position INTEGER NOT NULL, "
                    "PRIMARY KEY(grp, member))");
  if (!ready) {
    *error = sqlite3_errmsg(db);
    return nullptr;
  }
  Statement folders(db, "SELECT count(*) FROM entries WHERE type = ?");
  folders.Bind(1, kFolderObject);
  if (!folders.Step()) {
    // Tables of the same name but another layout: not a phonebook.
    *error = sqlite3_errmsg(db);
    return nullptr;
  }
  // Persons and groups need a folder, so a phonebook without one gets its first here. One that has
  // a folder already is left as it is.
  if (folders.Int(0) == 0 &&
      book->CreateFolder("Personal Phonebook", kFolderAllowsNewEntries).empty()) {
    *error = sqlite3_errmsg(db);
    return nullptr;
  }
  return book;
}

EntryId CPhonebook::MakeEntryId(int64_t row) {
  // A row that four bytes cannot hold (a file written by something else) gets the id of
  // no entry rather than that of another one.
  if (row < 1 || row > UINT32_MAX) row = 0;
  // The row follows the four leading bytes with its lowest byte first: row 258 gives 02 01 00 00.
  EntryId id(kIdMagic, kIdMagic + 4);
  for (int i = 0; i < 4; ++i) id.push_back(static_cast<uint8_t>(row >> (8 * i)));
  return id;
}

// The reverse of MakeEntryId. Row 0 is refused, so the id made for a row that does not fit opens
// nothing.
std::optional<int64_t> CPhonebook::RowOf(const EntryId& id) {
  if (id.size() != 8 || !std::equal(kIdMagic, kIdMagic + 4, id.begin())) return std::nullopt;
  int64_t row = 0;
  // Each byte is widened before the shift, since the top one, moved by 24 bits, could overflow an
  // int.
  for (int i = 0; i < 4; ++i) row |= int64_t{id[4 + i]} << (8 * i);
  if (row == 0) return std::nullopt;
  return row;
}

// Null for a malformed id, an entry that is not there, or one of another kind than `iid` asks for.
std::unique_ptr<CPhonebookObject> CPhonebook::OpenEntry(const EntryId& id, const char* iid) {
  std::unique_ptr<CPhonebookObject> object;
  if (id.empty()) {
    object.reset(new CPhonebookObject(this, kRootRow, 0, kFolderObject));
  } else {
    std::optional<int64_t> row = RowOf(id);
    if (!row) return nullptr;
    Statement s(db_, "SELECT type, parent FROM entries WHERE id = ?");
    s.Bind(1, *row);
    if (!s.Step()) return nullptr;
    object.reset(new CPhonebookObject(this, *row, s.Int(1), static_cast<int32_t>(s.Int(0))));
  }
  if (!object->Supports(iid)) return nullptr;
  return object;
}

std::optional<PropValue> CPhonebook::ReadProperty(int64_t row, uint32_t tag) {
  Statement s(db_, "SELECT value FROM props WHERE entry = ? AND tag = ?");
  s.Bind(1, row);
  s.Bind(2, int64_t{tag});
  if (!s.Step()) return std::nullopt;
  // The value column has no declared type, so the tag alone says how to read it back; this has to
  // match the way Save binds it.
  switch (TypeOfTag(tag)) {
    case kTypeInt16:
    case kTypeInt32: return PropValue{static_cast<int32_t>(s.Int(0))};
    case kTypeText: return PropValue{s.Text(0)};
    case kTypeBinary: return PropValue{s.Blob(0)};
    case kTypeTextList:
    case kTypeInt16List: return ListFromJson(tag, s.Text(0));
  }
  return std::nullopt;
}

std::optional<ContentsTable> CPhonebook::ContentsOf(int64_t row) {
  // The root lists folders, a folder its persons and groups.
  Statement s(db_,
              row == kRootRow
                  ? "SELECT id, type FROM entries WHERE parent = ? AND type = 3 ORDER BY id"
                  : "SELECT id, type FROM entries WHERE parent = ? AND type <> 3 ORDER BY id");
  // Folders are stored with parent 0, not with kRootRow, so the root is translated here. The 3 in
  // the SQL above has to stay equal to kFolderObject.
  s.Bind(1, row == kRootRow ? 0 : row);
  if (!s.ok()) return std::nullopt;
  ContentsTable table;
  static constexpr uint32_t kShown[] = {kTagDisplayName, kTagCountryCode, kTagAreaCode,
                                        kTagLocalNumber, kTagFolderFlags};
  while (s.Step()) {
    int64_t id = s.Int(0);
    // Id and type are in every row, but the other columns only where the entry has them. Readers
    // have to find a column by its tag, not by its position.
    ContentsRow r{{kTagEntryId, MakeEntryId(id)}, {kTagObjectType, static_cast<int32_t>(s.Int(1))}};
    for (uint32_t tag : kShown)
      if (std::optional<PropValue> v = ReadProperty(id, tag)) r.push_back({tag, *v});
    table.push_back(std::move(r));
  }
  return table;
}

// Writes the entry row and its pending properties in one transaction, so a failure part way leaves
// none of them in the database.
bool CPhonebook::Save(CPhonebookObject& object) {
  // The root has no row to write to, so saving it succeeds only when nothing was changed.
  if (object.row_ == kRootRow) return object.pending_.empty();
  // IMMEDIATE takes the write lock at the start, so a busy database shows here and not half way
  // through.
  if (!Exec(db_, "BEGIN IMMEDIATE")) return false;
  bool ok = true;
  if (object.row_ == 0) {
    Statement insert(db_, "INSERT INTO entries(parent, type) VALUES(?, ?)");
    insert.Bind(1, object.parent_);
    insert.Bind(2, int64_t{object.type_});
    ok = insert.Run();
    if (ok) object.row_ = sqlite3_last_insert_rowid(db_);
  }
  // A person without a display name, pending or stored, gets one from the name parts: "Ann" and
  // "Smith" give "Ann Smith", "Ann" alone gives "Ann". It goes into pending_ so that the loop
  // below writes it with the rest.
  if (ok && object.type_ == kPersonObject && !object.GetText(kTagDisplayName)) {
    std::string first = object.GetText(kTagFirstName).value_or("");
    std::string last = object.GetText(kTagLastName).value_or("");
    std::string display = first.empty() || last.empty() ? first + last : first + " " + last;
    object.pending_[kTagDisplayName] = display;
  }
  for (const auto& [tag, value] : object.pending_) {
    if (!ok) break;
    Statement put(db_, "INSERT OR REPLACE INTO props(entry, tag, value) VALUES(?, ?, ?)");
    put.Bind(1, object.row_);
    put.Bind(2, int64_t{tag});
    if (auto* n = std::get_if<int32_t>(&value)) put.Bind(3, int64_t{*n});
    else if (auto* t = std::get_if<std::string>(&value)) put.Bind(3, *t);
    else if (auto* b = std::get_if<EntryId>(&value)) put.BindBlob(3, *b);
    else put.Bind(3, ListToJson(value));
    ok = put.Run();
  }
  ok = ok && Exec(db_, "COMMIT");
  // Reached when the COMMIT fails too; the rollback then ends a transaction that may still be
  // open.
  if (!ok) {
    Exec(db_, "ROLLBACK");
    return false;
  }
  // Cleared only after the commit; from then on GetProperty reads these values from the database.
  object.pending_.clear();
  return true;
}

EntryId CPhonebook::CreateFolder(const std::string& name, int32_t flags) {
  CPhonebookObject folder(this, 0, 0, kFolderObject);
  folder.SetText(kTagDisplayName, name);
  folder.SetProperty(kTagFolderFlags, flags);
  return Save(folder) ? folder.Id() : EntryId{};
}

EntryId CPhonebook::AddPerson(const EntryId& folder, const std::string& displayName,
                              const std::string& country, const std::string& area,
                              const std::string& local) {
  // Asking for a container makes the id of a person or group fail here.
  std::unique_ptr<CPhonebookObject> container = OpenEntry(folder, kIidContainer);
  if (!container) return {};
  std::unique_ptr<CPhonebookObject> person = container->CreatePerson();
  if (!person) return {};
  person->SetText(kTagDisplayName, displayName);
  person->SetText(kTagCountryCode, country);
  person->SetText(kTagAreaCode, area);
  person->SetText(kTagLocalNumber, local);
  return person->SaveChanges() ? person->Id() : EntryId{};
}

EntryId CPhonebook::AddGroup(const EntryId& folder, const std::string& displayName,
                             const CEntryIdList& members) {
  std::optional<int64_t> folderRow = RowOf(folder);
  // RowOf refuses the empty id, so a group cannot go into the root; OpenEntry then makes sure that
  // the entry exists and is a folder.
  if (!folderRow || !OpenEntry(folder, kIidContainer)) return {};
  CPhonebookObject group(this, 0, *folderRow, kGroupObject);
  group.SetText(kTagDisplayName, displayName);
  // Saved before its members, because their rows need the row number the group gets here.
  if (!Save(group)) return {};
  int64_t position = 0;
  for (const EntryId& member : members) {
    std::optional<int64_t> row = RowOf(member);
    if (!row) continue;
    Statement add(db_, "INSERT OR IGNORE INTO members(grp, member, position) VALUES(?, ?, ?)");
    add.Bind(1, group.row_);
    add.Bind(2, *row);
    // The position also moves on for a repeated member, whose insert is ignored: A, B, A, C are
    // stored as A 0, B 1, C 3. Gaps do no harm, as GroupMembers only sorts by it.
    add.Bind(3, position++);
    if (!add.Run()) return {};
  }
  return group.Id();
}

// A malformed id gives an empty list, the same as a group without members. The ids come straight
// from the members table, without a look whether their entries exist.
CEntryIdList CPhonebook::GroupMembers(const EntryId& group) {
  CEntryIdList members;
  std::optional<int64_t> row = RowOf(group);
  if (!row) return members;
  Statement s(db_, "SELECT member FROM members WHERE grp = ? ORDER BY position");
  s.Bind(1, *row);
  while (s.Step()) members.push_back(MakeEntryId(s.Int(0)));
  return members;
}

}  // namespace faxtide
