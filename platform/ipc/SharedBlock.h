#pragma once
// Named shared memory and named events between the suite's programs of one user. Names are
// given without decoration; the system name is "/velmora.<uid>.<name>", so that users never
// meet each other's blocks. A block keeps the byte layout its users agree on; an opener
// checks that the block belongs to this user, lets nobody else in, and is as large as
// expected before it maps it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The system name of a block or event called `name`; empty when `name` is not usable (empty,
// too long, or holding a '/').
std::string SharedObjectName(const std::string& name);

class SharedBlock {
 public:
  // Makes a new block of `size` bytes, zero-filled; none when one of that name exists.
  static std::unique_ptr<SharedBlock> Create(const std::string& name, size_t size);
  // Maps an existing block of at least `size` bytes; none when it is missing, too small or
  // not private to this user.
  static std::unique_ptr<SharedBlock> Open(const std::string& name, size_t size);
  ~SharedBlock();
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;

  uint8_t* Data() { return static_cast<uint8_t*>(data_); }
  size_t Size() const { return size_; }

 private:
  SharedBlock(std::string systemName, void* data, size_t size, bool owner)
      : systemName_(std::move(systemName)), data_(data), size_(size), owner_(owner) {}

  std::string systemName_;
  void* data_;
  size_t size_;
  bool owner_;  // the creator removes the name when it lets go
};

// A block read and written through its descriptor, never mapped: the other side may shrink
// it at any time, and a mapping would then fault on the next access where a read only
// comes up short.
class SharedBlockFile {
 public:
  // Makes a new block of `size` bytes, zero-filled; none when one of that name exists.
  static std::unique_ptr<SharedBlockFile> Create(const std::string& name, size_t size);
  // Opens an existing block; none when it is missing or not private to this user.
  static std::unique_ptr<SharedBlockFile> Open(const std::string& name);
  ~SharedBlockFile();
  SharedBlockFile(const SharedBlockFile&) = delete;
  SharedBlockFile& operator=(const SharedBlockFile&) = delete;

  // The block's size now; -1 when it cannot be told.
  int64_t Size() const;
  // `length` bytes from `offset` into `out`; false when fewer are there.
  bool Read(size_t offset, size_t length, std::vector<uint8_t>& out) const;
  bool Write(size_t offset, const void* data, size_t length);

 private:
  SharedBlockFile(std::string systemName, int fd, bool owner)
      : systemName_(std::move(systemName)), fd_(fd), owner_(owner) {}

  std::string systemName_;
  int fd_;
  bool owner_;  // the creator removes the name when it lets go
};

// A manual-reset event: set stays set until reset, and every waiter sees it.
class NamedEvent {
 public:
  // Makes a new event (not set); none when one of that name exists, so that another
  // process cannot hand its own event in place of ours.
  static std::unique_ptr<NamedEvent> Create(const std::string& name);
  // Opens an existing event; none when it is missing or not private to this user.
  static std::unique_ptr<NamedEvent> Open(const std::string& name);
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  void Set();
  void Reset();
  bool IsSet();
  // Waits at most `limit` for the event to be set; never called on a window's thread with
  // more than a few milliseconds.
  bool Wait(std::chrono::milliseconds limit);
  // Removes the name, so that a fresh event of that name can be made.
  void Unlink();

 private:
  NamedEvent(std::string systemName, void* semaphore)
      : systemName_(std::move(systemName)), semaphore_(semaphore) {}

  std::string systemName_;
  void* semaphore_;
};

}  // namespace platform
