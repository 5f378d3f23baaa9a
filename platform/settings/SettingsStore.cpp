/*
 * Keeps a tree of keys and typed values in one SQLite file that several programs share. Open has
 * PrepareFile check the file and, when it cannot be used, reports why and returns an in-memory
 * store instead. Lookups walk from a root id down the path by case-folded name, and changes run in
 * a Transaction whose destructor undoes what was not committed. Public methods lock mutex_ and
 * Transaction locks it again on the same thread, so it has to be recursive; it also guards depth_,
 * which tells the outermost transaction from nested savepoints.
 */
#include "platform/settings/SettingsStore.h"

#include <QString>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Must equal the user_version that kSchema sets: PrepareFile compares the two on the next open and
// would otherwise refuse a file it had created itself.
constexpr int kSchemaVersion = 1;
// Long enough to wait out another program's write burst (a start-up writing its defaults),
// short enough that a wedged peer does not freeze the user interface for long.
constexpr int kBusyTimeoutMs = 10000;

// The ids 1 to 3 are the ones RootId returns. The UNIQUE pairs are the targets that the ON
// CONFLICT clauses below name, so they must change together. The data column has no declared type,
// so SQLite keeps a value as it was bound: the text "007" does not become a number.
const char* const kSchema = R"sql(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER NOT NULL,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  UNIQUE(parent, fold));
CREATE TABLE vals(
  id INTEGER PRIMARY KEY,
  key INTEGER NOT NULL,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  type INTEGER NOT NULL,
  data,
  UNIQUE(key, fold));
INSERT INTO keys(id, parent, name, fold) VALUES
  (1, 0, 'HKEY_CURRENT_USER', 'hkey_current_user'),
  (2, 0, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine'),
  (3, 0, 'HKEY_CLASSES_ROOT', 'hkey_classes_root');
PRAGMA user_version = 1;
)sql";

std::int64_t RootId(SettingsRoot root) {
  switch (root) {
    case SettingsRoot::CurrentUser: return 1;
    case SettingsRoot::Machine: return 2;
    case SettingsRoot::Classes: return 3;
  }
  return 1;
}

// Gives the text of the fold columns, by which keys and values are found: "Software" and
// "SOFTWARE" both become "software". Existing files hold its results, so a different folding could
// make stored names unfindable.
std::string Fold(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
      .toCaseFolded()
      .toStdString();
}

std::vector<std::string_view> SplitKeyPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// One prepared statement; every outside value goes in through a bound parameter.
class Statement {
 public:
  // A null database or SQL that does not prepare leaves stmt_ null. Binding then does nothing and
  // Step returns SQLITE_ERROR, so callers need to check only Step or Run.
  Statement(sqlite3* db, const char* sql) {
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  void Bind(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
  }
  // A view without data still binds as empty text or bytes: a null pointer would bind SQL
  // NULL, which the unnamed value's name must never be.
  void BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call; callers rely on this when they
    // pass a temporary such as Fold(part).
    if (stmt_) {
      sqlite3_bind_text64(stmt_, index, text.empty() ? "" : text.data(), text.size(),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  }
  void BindBlob(int index, std::string_view bytes) {
    if (stmt_) {
      sqlite3_bind_blob64(stmt_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                          SQLITE_TRANSIENT);
    }
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  // For statements that return no rows: a SELECT that finds one stops at SQLITE_ROW and would
  // count as failed.
  bool Run() { return Step() == SQLITE_DONE; }
  // Like Bytes, valid only after Step has returned SQLITE_ROW; neither checks stmt_.
  std::int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
  std::string Bytes(int column) {
    // The pointer is fetched before the size, the order SQLite recommends. Using the size keeps
    // zero bytes inside the data, and a null pointer, as for an empty blob, becomes an empty
    // string.
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Empty for a bare file name and for a file directly under the root folder, where MakeFolders has
// nothing to create.
std::string ParentFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Works up to the first existing folder and creates the missing ones on the way back. On failure
// errno holds the reason for Open's message, so no other call should come in between.
bool MakeFolders(const std::string& folder) {
  if (folder.empty()) return true;
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;  // the caller's message names the reason
    return false;
  }
  if (!MakeFolders(ParentFolder(folder))) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Returns the first column of the first row. A query without a row leaves SQLITE_DONE in rc, which
// PrepareFile treats as a failure.
std::string SingleText(sqlite3* db, const char* sql, int* rc) {
  sqlite3_stmt* stmt = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  std::string text;
  if (*rc == SQLITE_OK) {
    *rc = sqlite3_step(stmt);
    if (*rc == SQLITE_ROW) {
      const unsigned char* value = sqlite3_column_text(stmt, 0);
      if (value) text = reinterpret_cast<const char*>(value);
      *rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return text;
}

// Checks that the open file is a healthy store of ours, creating the schema in an empty
// one. Returns an empty string when it can be used, else why not. Nothing is written to a
// file that fails a check.
std::string PrepareFile(sqlite3* db) {
  int rc = SQLITE_OK;
  const std::string integrity = SingleText(db, "PRAGMA quick_check", &rc);
  if (rc != SQLITE_OK) return sqlite3_errmsg(db);
  if (integrity != "ok") return "the file is damaged (" + integrity + ")";

  // The write lock is taken before the version is read, so two programs can meet on a new file:
  // the second waits for the first one's COMMIT, then finds version 1 and skips the schema.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return sqlite3_errmsg(db);
  }
  const std::string version = SingleText(db, "PRAGMA user_version", &rc);
  const std::string tables =
      rc == SQLITE_OK ? SingleText(db, "SELECT count(*) FROM sqlite_master", &rc) : "";
  // A new database has version 0 and no tables. Version 0 with tables is not an empty store, so it
  // falls to the version mismatch and is rolled back.
  std::string problem;
  if (rc != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
  } else if (version == "0" && tables == "0") {
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
      problem = sqlite3_errmsg(db);
    }
  } else if (version != std::to_string(kSchemaVersion)) {
    problem = "the file is not a settings store of this version";
  }
  if (!problem.empty() ||
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // The message is copied before ROLLBACK, which would replace it. A failed COMMIT comes here
    // too, since it can leave the transaction open.
    if (problem.empty()) problem = sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return problem;
  }
  // Several programs share the file; WAL lets readers go on while one of them writes.
  SingleText(db, "PRAGMA journal_mode = WAL", &rc);
  sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  return {};
}

}  // namespace

SettingsStore::SettingsStore(sqlite3* db, std::string path, bool fallback)
    : db_(db), path_(std::move(path)), fallback_(fallback) {}

SettingsStore::~SettingsStore() { sqlite3_close_v2(db_); }

// The contents live only as long as the object; path and fallback are just recorded in it.
std::unique_ptr<SettingsStore> SettingsStore::OpenMemoryStore(std::string path, bool fallback) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    db = nullptr;  // every operation then fails quietly, as on a store that cannot write
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(db, std::move(path), fallback));
}

// The result is never null. The checks run in order, each needing the one before: folder, open,
// writability, contents.
std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path,
                                                   const SettingsProblemReporter& report) {
  std::string problem;
  sqlite3* db = nullptr;
  if (!MakeFolders(ParentFolder(path))) {
    problem = "its folder cannot be created (" + std::string(std::strerror(errno)) + ")";
  } else if (sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr) != SQLITE_OK) {
    problem = db ? sqlite3_errmsg(db) : "out of memory";
  } else if (sqlite3_db_readonly(db, "main") == 1) {
    // SQLite quietly opens such a file for reading only; every change would then be lost.
    problem = "the file cannot be written";
  } else {
    // Set before PrepareFile, whose BEGIN IMMEDIATE needs it to wait for another program instead
    // of failing at once.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    problem = PrepareFile(db);
  }
  if (problem.empty()) {
    return std::unique_ptr<SettingsStore>(new SettingsStore(db, path, false));
  }
  // A failed open can still leave a handle to close, and closing null does nothing. By now problem
  // holds its own copy of SQLite's message.
  sqlite3_close_v2(db);
  if (report) {
    report("The settings file " + path + " cannot be used: " + problem +
           ". The programs run with default settings until it is repaired or removed; "
           "the file itself has not been changed.");
  }
  return OpenMemoryStore(path, true);
}

bool SettingsStore::Exec(const char* sql) {
  return db_ != nullptr && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SettingsStore::Begin() {
  // The outermost level takes the write lock at once: a deferred transaction that reads
  // first could not upgrade after another program wrote, and would fail without waiting.
  if (!Exec(depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT nested")) return false;
  // Raised only after the SQL succeeded, so depth_ equals the number of open levels and a failed
  // Begin needs no Finish.
  ++depth_;
  return true;
}

// Ends the innermost level and returns true only when its changes were kept. The savepoints share
// one name and SQLite takes the newest, so at depth 3 RELEASE ends only the third level. A
// released level is still undone if an outer one rolls back.
bool SettingsStore::Finish(bool commit) {
  if (depth_ == 0) return false;
  --depth_;
  if (depth_ == 0) {
    if (commit && Exec("COMMIT")) return true;
    // Also reached when COMMIT fails, for example on a full disk. A transaction left open here
    // would make the next BEGIN IMMEDIATE fail.
    Exec("ROLLBACK");
    return false;
  }
  if (commit) return Exec("RELEASE nested");
  // ROLLBACK TO undoes the changes but leaves the savepoint in place, so RELEASE has to follow.
  Exec("ROLLBACK TO nested");
  Exec("RELEASE nested");
  return false;
}

// The lock must be held before Begin touches depth_, and it keeps other threads out for as long as
// the transaction object lives.
SettingsStore::Transaction::Transaction(SettingsStore& store)
    : store_(store), lock_(store.mutex_), active_(store.Begin()) {}

// The early returns in the methods below rely on this rollback.
SettingsStore::Transaction::~Transaction() {
  if (active_) store_.Finish(false);
}

bool SettingsStore::Transaction::Commit() {
  if (!active_) return false;
  // Cleared before Finish, so that after a failed commit the destructor does not end a second
  // level.
  active_ = false;
  return store_.Finish(true);
}

// Each id found becomes the parent for the next part: Software\App under CurrentUser looks for
// software under 1, then for app under the id that gave. It creates nothing, and the caller must
// hold mutex_.
std::optional<std::int64_t> SettingsStore::FindKey(SettingsRoot root, std::string_view path) {
  std::int64_t id = RootId(root);
  for (std::string_view part : SplitKeyPath(path)) {
    Statement find(db_, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
    find.Bind(1, id);
    find.BindText(2, Fold(part));
    if (find.Step() != SQLITE_ROW) return std::nullopt;
    id = find.Int(0);
  }
  // For an empty path no query has run, so a missing database is noticed only here.
  if (!db_) return std::nullopt;
  return id;
}

// Must run inside a transaction: if a later part fails, only the caller's rollback removes the
// keys inserted for earlier parts.
std::optional<std::int64_t> SettingsStore::FindOrCreateKey(SettingsRoot root,
                                                           std::string_view path) {
  std::int64_t id = RootId(root);
  for (std::string_view part : SplitKeyPath(path)) {
    const std::string fold = Fold(part);
    Statement insert(db_,
                     "INSERT INTO keys(parent, name, fold) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(parent, fold) DO NOTHING");
    insert.Bind(1, id);
    insert.BindText(2, part);
    insert.BindText(3, fold);
    if (!insert.Run()) return std::nullopt;
    // The id is looked up because DO NOTHING inserts no row for an existing key, so the last
    // inserted row id would be wrong. Such a key also keeps its first spelling.
    Statement find(db_, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
    find.Bind(1, id);
    find.BindText(2, fold);
    if (find.Step() != SQLITE_ROW) return std::nullopt;
    id = find.Int(0);
  }
  if (!db_) return std::nullopt;
  return id;
}

// Also true when the key exists already.
bool SettingsStore::CreateKey(SettingsRoot root, std::string_view path) {
  std::lock_guard lock(mutex_);
  Transaction tx(*this);
  return tx.IsActive() && FindOrCreateKey(root, path) && tx.Commit();
}

bool SettingsStore::KeyExists(SettingsRoot root, std::string_view path) {
  std::lock_guard lock(mutex_);
  return FindKey(root, path).has_value();
}

// The sql must take the key's id as ?1 and a position from 0 as ?2, and return the name in column
// 0. A position past the end gives nothing, which ends an enumeration. Each call queries afresh,
// so deleting an entry moves the later ones down by one.
std::optional<std::string> SettingsStore::NameAt(const char* sql, SettingsRoot root,
                                                 std::string_view path, int index) {
  std::lock_guard lock(mutex_);
  // SQLite treats a negative OFFSET as 0, so -1 would otherwise return the first name.
  if (index < 0) return std::nullopt;
  const auto key = FindKey(root, path);
  if (!key) return std::nullopt;
  Statement list(db_, sql);
  list.Bind(1, *key);
  list.Bind(2, index);
  if (list.Step() != SQLITE_ROW) return std::nullopt;
  return list.Bytes(0);
}

std::optional<std::string> SettingsStore::SubkeyName(SettingsRoot root, std::string_view path,
                                                     int index) {
  return NameAt("SELECT name FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2",
                root, path, index);
}

// Row ids give the order in which values were first set; overwriting a value keeps its row and so
// its place.
std::optional<std::string> SettingsStore::ValueName(SettingsRoot root, std::string_view path,
                                                    int index) {
  return NameAt("SELECT name FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2", root,
                path, index);
}

std::optional<SettingsValue> SettingsStore::GetValue(SettingsRoot root, std::string_view path,
                                                     std::string_view name) {
  std::lock_guard lock(mutex_);
  const auto key = FindKey(root, path);
  if (!key) return std::nullopt;
  Statement get(db_, "SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2");
  get.Bind(1, *key);
  get.BindText(2, Fold(name));
  if (get.Step() != SQLITE_ROW) return std::nullopt;
  SettingsValue value;
  switch (get.Int(0)) {
    case static_cast<int>(ValueType::Dword):
      value.type = ValueType::Dword;
      // SQLite returns a 64-bit integer, so 4294967295 arrives whole and fits the unsigned type.
      value.number = static_cast<std::uint32_t>(get.Int(1));
      break;
    case static_cast<int>(ValueType::Binary):
      value.type = ValueType::Binary;
      value.bytes = get.Bytes(1);
      break;
    // A type number that is neither Dword nor Binary is read as text.
    default:
      value.type = ValueType::Text;
      value.bytes = get.Bytes(1);
      break;
  }
  return value;
}

// Missing keys are created in the same transaction as the value, so a failed write leaves no empty
// keys behind.
bool SettingsStore::SetValue(SettingsRoot root, std::string_view path, std::string_view name,
                             const SettingsValue& value) {
  std::lock_guard lock(mutex_);
  Transaction tx(*this);
  if (!tx.IsActive()) return false;
  const auto key = FindOrCreateKey(root, path);
  if (!key) return false;
  // In the update, excluded means the row that could not be inserted. Type and data are replaced
  // together because a value may change its type; the name keeps its first spelling.
  Statement set(db_,
                "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
  set.Bind(1, *key);
  set.BindText(2, name);
  set.BindText(3, Fold(name));
  set.Bind(4, static_cast<int>(value.type));
  switch (value.type) {
    case ValueType::Dword: set.Bind(5, value.number); break;
    case ValueType::Binary: set.BindBlob(5, value.bytes); break;
    case ValueType::Text: set.BindText(5, value.bytes); break;
  }
  return set.Run() && tx.Commit();
}

bool SettingsStore::DeleteValue(SettingsRoot root, std::string_view path,
                                std::string_view name) {
  std::lock_guard lock(mutex_);
  Transaction tx(*this);
  if (!tx.IsActive()) return false;
  const auto key = FindKey(root, path);
  if (!key) return false;
  Statement del(db_, "DELETE FROM vals WHERE key = ?1 AND fold = ?2");
  del.Bind(1, *key);
  del.BindText(2, Fold(name));
  // A DELETE that matches nothing still succeeds, so the change count is what reports a missing
  // value.
  return del.Run() && sqlite3_changes(db_) > 0 && tx.Commit();
}

bool SettingsStore::DeleteKey(SettingsRoot root, std::string_view path, bool recursive) {
  std::lock_guard lock(mutex_);
  if (SplitKeyPath(path).empty()) return false;  // a root stays
  Transaction tx(*this);
  if (!tx.IsActive()) return false;
  const auto key = FindKey(root, path);
  if (!key) return false;
  if (!recursive) {
    Statement child(db_, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
    child.Bind(1, *key);
    // A row means there is a subkey, and an error refuses the deletion too. Values alone do not
    // prevent it.
    if (child.Step() != SQLITE_DONE) return false;
  }
  // The recursive query collects the key and its descendants: for key 5 with child 8 and
  // grandchild 9, sub holds 5, 8 and 9. Values go first, because once the key rows are gone the
  // query could no longer find 8 and 9.
  Statement values(db_,
                   "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL "
                   "SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id) "
                   "DELETE FROM vals WHERE key IN sub");
  values.Bind(1, *key);
  Statement keys(db_,
                 "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL "
                 "SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id) "
                 "DELETE FROM keys WHERE id IN sub");
  keys.Bind(1, *key);
  // If either statement fails, Commit is not reached and the destructor of tx restores both
  // tables.
  return values.Run() && keys.Run() && tx.Commit();
}

}  // namespace platform
