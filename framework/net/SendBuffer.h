#pragma once
// The send buffer of a socket: bytes handed to Send wait here until the platform takes them.
// It grows in whole 10240-byte steps and reuses its block by moving the pending bytes to the
// front before it grows.

#include <cstdint>
#include <memory>

class CSendBuffer {
 public:
  static constexpr int64_t kGrowthStep = 10240;

  // Queues `n` bytes behind the pending ones; false (nothing queued) when it cannot grow.
  bool Append(const void* data, int64_t n);
  // The bytes sent from the front leave the buffer.
  void Consume(int64_t n);
  // Forgets the pending bytes (the connection they were meant for is gone); keeps the block.
  void Clear();

  const char* PendingData() const { return block_.get() + readOffset_; }
  int64_t Pending() const { return pending_; }
  int64_t ReadOffset() const { return readOffset_; }
  int64_t Capacity() const { return capacity_; }

 private:
  std::unique_ptr<char[]> block_;
  int64_t pending_ = 0;
  int64_t readOffset_ = 0;
  int64_t capacity_ = 0;
};
