#pragma once
// The names a multi-item request works through, one after another, with a cursor. Each
// entry may carry up to 255 bytes of data for the command that walks the list.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CNameList {
 public:
  static constexpr size_t kMaxAttached = 255;

  struct Entry {
    std::string name;  // raw bytes, as the server or the user gave them
    std::vector<uint8_t> attached;
  };

  CNameList() = default;
  explicit CNameList(size_t slots);
  // A list holding these names in order, cursor at the start.
  static CNameList Of(std::initializer_list<std::string> names);

  // Fills slot `index`; false when the index lies past the end or the data is too long.
  bool Store(size_t index, std::string name, std::span<const uint8_t> attached = {});
  // Fills the slot at the cursor and moves the cursor on; the list grows when it is full.
  bool Append(std::string name, std::span<const uint8_t> attached = {});
  // The entry at the cursor, or none when the cursor is past the end or on an empty slot.
  const Entry* Take(bool advance);
  const Entry* Get(size_t index) const;
  // -1 puts the cursor at the start; an index past the end or on an empty slot fails.
  bool SetCursor(int index);
  void Resize(size_t slots);
  // Replaces this list's entries by copies of the other's names (attached data is not
  // copied); the cursor goes to the start.
  void CopyNames(const CNameList& other);

  size_t Size() const { return slots_.size(); }
  size_t Cursor() const { return cursor_; }

 private:
  std::vector<std::optional<Entry>> slots_;
  size_t cursor_ = 0;
};
