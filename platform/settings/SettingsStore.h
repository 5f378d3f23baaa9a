#pragma once
// The settings store: a tree of keys holding typed values, kept in one SQLite file per
// user and shared by every program of the suite. Three roots stand at the top (current
// user, machine, classes). Key and value names keep their spelling but compare without
// case. Paths name keys below a root with `\` between the names; empty names (leading,
// doubled or trailing separators) are skipped.
//
// A store file that cannot be opened or written, is damaged or belongs to something else
// never stops a program: the store then lives in memory for this run, the file is left as it
// was, and the problem is reported once.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace platform {

enum class SettingsRoot { CurrentUser, Machine, Classes };

// The numbers are those of the registry's value types, so that stored files stay readable
// to anyone who knows that layout.
enum class ValueType : int { Text = 1, Binary = 3, Dword = 4 };

struct SettingsValue {
  ValueType type = ValueType::Text;
  std::string bytes;     // Text (UTF-8) and Binary
  std::uint32_t number = 0;  // Dword
};

// Receives the one message that says why the store runs in memory.
using SettingsProblemReporter = std::function<void(const std::string& message)>;

class SettingsStore {
 public:
  // Always returns a usable store; on any problem with `path` it is an in-memory one and
  // `report` has been told why.
  static std::unique_ptr<SettingsStore> Open(const std::string& path,
                                             const SettingsProblemReporter& report);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // True when the store lives in memory because its file could not be used.
  bool IsFallback() const { return fallback_; }
  const std::string& Path() const { return path_; }

  bool CreateKey(SettingsRoot root, std::string_view path);
  bool KeyExists(SettingsRoot root, std::string_view path);
  // Names of the index-th subkey (sorted without case) and value (in the order they were
  // first written); nullopt past the end or when the key is missing.
  std::optional<std::string> SubkeyName(SettingsRoot root, std::string_view path, int index);
  std::optional<std::string> ValueName(SettingsRoot root, std::string_view path, int index);

  // The unnamed value is the one with the empty name.
  std::optional<SettingsValue> GetValue(SettingsRoot root, std::string_view path,
                                        std::string_view name);
  // Creates the key when it is missing. Writing a name again replaces type and data but
  // keeps the name's first spelling and its place in the enumeration.
  bool SetValue(SettingsRoot root, std::string_view path, std::string_view name,
                const SettingsValue& value);
  bool DeleteValue(SettingsRoot root, std::string_view path, std::string_view name);

  // Deletes the key named by `path` (never a root). Without `recursive`, a key that has
  // subkeys is kept and false returned; with it, the whole subtree goes at once or not at
  // all.
  bool DeleteKey(SettingsRoot root, std::string_view path, bool recursive);

  // Groups writes into one transaction; transactions nest. Without Commit the writes
  // are rolled back when the object goes away. While it is open, other threads of the
  // program wait for the store, so that their calls cannot slip into it.
  class Transaction {
   public:
    explicit Transaction(SettingsStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Commit();
    bool IsActive() const { return active_; }

   private:
    SettingsStore& store_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool active_ = false;
  };

 private:
  SettingsStore(sqlite3* db, std::string path, bool fallback);
  static std::unique_ptr<SettingsStore> OpenMemoryStore(std::string path, bool fallback);

  bool Begin();
  bool Finish(bool commit);
  bool Exec(const char* sql);
  std::optional<std::int64_t> FindKey(SettingsRoot root, std::string_view path);
  std::optional<std::int64_t> FindOrCreateKey(SettingsRoot root, std::string_view path);
  std::optional<std::string> NameAt(const char* sql, SettingsRoot root, std::string_view path,
                                    int index);

  std::recursive_mutex mutex_;
  sqlite3* db_;
  std::string path_;
  bool fallback_;
  int depth_ = 0;
};

}  // namespace platform
