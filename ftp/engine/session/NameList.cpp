/*
 * Keeps names in optional slots and walks them with one cursor that Append and Take share. Store
 * fills a slot by index and leaves the cursor alone, so a list can be filled first and then taken
 * from the start.
 */
#include "ftp/engine/session/NameList.h"

CNameList::CNameList(size_t slots) : slots_(slots) {}

CNameList CNameList::Of(std::initializer_list<std::string> names) {
  CNameList list(names.size());
  size_t index = 0;
  for (const std::string& name : names) list.Store(index++, name);
  return list;
}

bool CNameList::Store(size_t index, std::string name, std::span<const uint8_t> attached) {
  if (index >= slots_.size() || attached.size() > kMaxAttached) return false;
  slots_[index] = Entry{std::move(name), {attached.begin(), attached.end()}};
  return true;
}

// Replaces whatever the slot at the cursor holds; it does not look for the end of the list.
bool CNameList::Append(std::string name, std::span<const uint8_t> attached) {
  if (attached.size() > kMaxAttached) return false;
  if (cursor_ >= slots_.size()) slots_.resize(cursor_ + 1);
  slots_[cursor_] = Entry{std::move(name), {attached.begin(), attached.end()}};
  ++cursor_;
  return true;
}

// An empty slot stops the walk, since the cursor does not step over it. The pointer refers into
// the slots, so growing the list can invalidate it.
const CNameList::Entry* CNameList::Take(bool advance) {
  if (cursor_ >= slots_.size() || !slots_[cursor_]) return nullptr;
  const Entry* entry = &*slots_[cursor_];
  if (advance) ++cursor_;
  return entry;
}

const CNameList::Entry* CNameList::Get(size_t index) const {
  if (index >= slots_.size() || !slots_[index]) return nullptr;
  return &*slots_[index];
}

bool CNameList::SetCursor(int index) {
  if (index == -1) {
    cursor_ = 0;
    return true;
  }
  if (index < 0 || static_cast<size_t>(index) >= slots_.size() || !slots_[index]) return false;
  cursor_ = static_cast<size_t>(index);
  return true;
}

void CNameList::Resize(size_t slots) {
  slots_.resize(slots);
  // A cursor equal to the size means exhausted, and Take returns null there.
  if (cursor_ > slots) cursor_ = slots;
}

void CNameList::CopyNames(const CNameList& other) {
  slots_.assign(other.slots_.size(), std::nullopt);
  for (size_t i = 0; i < other.slots_.size(); ++i) {
    if (other.slots_[i]) slots_[i] = Entry{other.slots_[i]->name, {}};
  }
  cursor_ = 0;
}
