#pragma once
// CSettingsKey: how every program reads and writes its settings. A key object names a
// place in the settings store by a registry-style path ("SOFTWARE\\Velmora\\..."), starts
// at the base path fixed at construction, and can move about with ChangeKey. It keeps
// nothing open between calls; every operation opens the key of the current path, creating
// it when it is missing (so a read creates the key it reads from), does its work and lets
// go. Failures are quiet: empty text, 0 or false, and nothing written.

#include "platform/settings/SettingsStore.h"

#include <cstdint>
#include <string>
#include <string_view>

class CSettingsKey {
 public:
  using Root = platform::SettingsRoot;

  // Subkeys of the suite key, chosen by kind number in the suite form.
  enum Kind { kGeneral = 0, kClsid = 1, kSchemes = 2, kUrlTypes = 3, kNamed = 4 };

  // Program form: the suite key followed by the program's title.
  explicit CSettingsKey(Root root);
  // Suite form: the suite key followed by the subkey of `kind`; kNamed appends `name`, an
  // unknown kind appends nothing.
  CSettingsKey(Root root, int kind, std::string_view name = {});
  // Path form: the path as given.
  CSettingsKey(Root root, std::string path);

  // "SOFTWARE\\" + text 1 + "\\" + text 2 + "\\CurrentVersion\\", the same for every
  // program of the suite.
  static const std::string& SuitePath();
  // The title the program form appends; each program sets it once at start-up.
  static void SetProgramTitle(std::string title);
  static const std::string& ProgramTitle();

  const std::string& BasePath() const { return base_; }
  const std::string& CurrentPath() const { return current_; }

  // "\\" alone goes back to the base path; a path that begins with a backslash goes below
  // the base path; anything else (the empty path too) is appended to the current path.
  void ChangeKey(std::string_view path);

  // The text value, or empty when it is missing or not text. The reference stays valid
  // until the next Get on this object.
  const std::string& GetString(std::string_view name);
  // The 32-bit value, or 0 when it is missing or of another type.
  std::uint32_t GetDword(std::string_view name);
  // The binary value; false (and `bytes` empty) when it is missing or of another type.
  bool GetBinary(std::string_view name, std::string& bytes);
  const std::string& GetDefault();

  bool SetString(std::string_view name, std::string_view text);
  bool SetDword(std::string_view name, std::uint32_t value);
  bool SetBinary(std::string_view name, std::string_view bytes);
  bool SetDefault(std::string_view text);

  // Creates the key (below the base path when `path` begins with a backslash, else below
  // the current path) and then moves there with ChangeKey, whether or not that worked.
  bool CreateKey(std::string_view path);

  bool EnumKey(int index, std::string& name);
  bool EnumValue(int index, std::string& name);
  // Whether the subkey `path` of the current key exists.
  bool KeyExists(std::string_view path);
  // Whether the value exists, whatever its type.
  bool ValueExists(std::string_view name);
  // Deletes the subkey `path` of the current key together with everything below it.
  bool DeleteKey(std::string_view path);
  bool DeleteValue(std::string_view name);

 private:
  bool OpenCurrent();
  std::string Below(std::string_view path) const;
  bool Set(std::string_view name, const platform::SettingsValue& value);

  Root root_;
  std::string base_;
  std::string current_;
  std::string last_;
};

// Groups the writes of every CSettingsKey in this program into one transaction of the
// settings store: they are all stored by Commit, or none of them.
class CSettingsTransaction {
 public:
  CSettingsTransaction();
  CSettingsTransaction(const CSettingsTransaction&) = delete;
  CSettingsTransaction& operator=(const CSettingsTransaction&) = delete;
  bool Commit() { return transaction_.Commit(); }

 private:
  platform::SettingsStore::Transaction transaction_;
};
