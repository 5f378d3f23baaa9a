#pragma once
// The fax program's phonebook in an SQLite file: a root that holds folders, folders that
// hold persons and groups, each entry with properties by tag. Entries are reached by
// entry id; a group lists its members.

#include <map>
#include <memory>
#include <string>

#include "faxhost/phonebook/PhonebookTypes.h"

struct sqlite3;

namespace faxtide {

class CPhonebook;

// One opened entry. Changes are kept until SaveChanges; a new person exists in the file
// only after it.
class CPhonebookObject {
 public:
  int32_t Type() const { return type_; }
  EntryId Id() const;
  bool Supports(const char* iid) const;
  // This object when it supports `iid`, else null; the pointer is borrowed.
  CPhonebookObject* QueryInterface(const char* iid);

  std::optional<PropValue> GetProperty(uint32_t tag) const;
  std::optional<std::string> GetText(uint32_t tag) const;
  // False when the value does not fit the tag's type.
  bool SetProperty(uint32_t tag, PropValue value);
  bool SetText(uint32_t tag, const std::string& text) { return SetProperty(tag, text); }
  bool SetInt16(uint32_t tag, int16_t value) { return SetProperty(tag, int32_t{value}); }

  // The rows of a folder (its persons and groups) or of the root (its folders).
  std::optional<ContentsTable> Contents() const;
  // A new person in this folder; null when this is no folder.
  std::unique_ptr<CPhonebookObject> CreatePerson();
  bool SaveChanges();

 private:
  friend class CPhonebook;
  CPhonebookObject(CPhonebook* book, int64_t row, int64_t parent, int32_t type)
      : book_(book), row_(row), parent_(parent), type_(type) {}

  CPhonebook* book_;
  int64_t row_;     // 0 while new; the root is row -1
  int64_t parent_;  // folder of a new entry
  int32_t type_;
  std::map<uint32_t, PropValue> pending_;
};

class CPhonebook {
 public:
  ~CPhonebook();
  CPhonebook(const CPhonebook&) = delete;
  CPhonebook& operator=(const CPhonebook&) = delete;

  // Opens or creates the file; a new phonebook gets one folder that takes new entries.
  static std::unique_ptr<CPhonebook> Open(const std::string& path, std::string* error);
  // $XDG_DATA_HOME/velmora/phonebook.db
  static std::string DefaultPath();

  // Null when the entry does not exist or does not support `iid` (null: any).
  std::unique_ptr<CPhonebookObject> OpenEntry(const EntryId& id, const char* iid = nullptr);

  EntryId CreateFolder(const std::string& name, int32_t flags);
  EntryId AddPerson(const EntryId& folder, const std::string& displayName,
                    const std::string& country, const std::string& area,
                    const std::string& local);
  EntryId AddGroup(const EntryId& folder, const std::string& displayName,
                   const CEntryIdList& members);
  CEntryIdList GroupMembers(const EntryId& group);

  static EntryId MakeEntryId(int64_t row);
  static std::optional<int64_t> RowOf(const EntryId& id);

 private:
  friend class CPhonebookObject;
  explicit CPhonebook(sqlite3* db) : db_(db) {}
  std::optional<PropValue> ReadProperty(int64_t row, uint32_t tag);
  std::optional<ContentsTable> ContentsOf(int64_t row);
  bool Save(CPhonebookObject& object);

  sqlite3* db_;
};

}  // namespace faxtide
