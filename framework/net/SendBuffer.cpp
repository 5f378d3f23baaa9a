/*
 * Keeps the pending bytes as one contiguous run starting at the read offset, so a sender can pass
 * them on in one piece.
 */
#include "framework/net/SendBuffer.h"

#include <cstring>
#include <new>

bool CSendBuffer::Append(const void* data, int64_t n) {
  if (n <= 0) return n == 0;
  if (readOffset_ + pending_ + n > capacity_) {
    if (pending_ > 0) std::memmove(block_.get(), block_.get() + readOffset_, size_t(pending_));
    readOffset_ = 0;
  }
  if (pending_ + n > capacity_) {
    // The shortfall is at least 1 here. With capacity 10240, 10000 pending and 5000 new bytes,
    // 4760 / 10240 + 1 is one step, so the block grows to 20480.
    const int64_t grown = capacity_ + ((pending_ + n - capacity_) / kGrowthStep + 1) * kGrowthStep;
    std::unique_ptr<char[]> block(new (std::nothrow) char[size_t(grown)]);
    if (!block) return false;
    if (pending_ > 0) std::memcpy(block.get(), block_.get(), size_t(pending_));
    block_ = std::move(block);
    capacity_ = grown;
  }
  std::memcpy(block_.get() + readOffset_ + pending_, data, size_t(n));
  pending_ += n;
  return true;
}

void CSendBuffer::Consume(int64_t n) {
  if (n > pending_) n = pending_;
  pending_ -= n;
  readOffset_ += n;
}

void CSendBuffer::Clear() {
  pending_ = 0;
  readOffset_ = 0;
}
