/*
 * Moves file data between disk and transfer commands in blocks, converting line ends for ASCII
 * transfers. Each Open resets the converter, so nothing carries over between files. A sender
 * alternates Pending and Consumed until Pending is empty, then checks Failed.
 */
#include "ftp/engine/transfer/TransferEnds.h"

namespace transfer {

bool CRetrieveTarget::Open(const std::string& targetPath, bool ascii) {
  ascii_ = ascii;
  decoder_ = CAsciiDecoder();
  converted_.clear();
  if (ascii_) converted_.reserve(kTransferBlockSize);
  return sink_.Open(targetPath);
}

bool CRetrieveTarget::Write(const char* data, size_t length) {
  if (!ascii_) return sink_.Write(data, length);
  converted_.clear();
  decoder_.Decode(data, length, converted_);
  return sink_.Write(converted_.data(), converted_.size());
}

bool CRetrieveTarget::Complete() {
  if (ascii_) {
    converted_.clear();
    decoder_.Finish(converted_);
    // What the decoder still holds after the last block must be written before Commit, or the end
    // of the file would be lost.
    if (!sink_.Write(converted_.data(), converted_.size())) {
      sink_.Discard();
      return false;
    }
  }
  return sink_.Commit();
}

void CRetrieveTarget::Abandon() { sink_.Discard(); }

bool CSendSource::Open(const std::string& path, bool ascii) {
  ascii_ = ascii;
  failed_ = false;
  encoder_ = CAsciiEncoder();
  current_ = {};
  sent_ = 0;
  if (!file_.Open(path)) return false;
  raw_.resize(kTransferBlockSize);
  // Encoding can at worst double a block, when every byte is a line feed that gains a carriage
  // return.
  if (ascii) block_.reserve(2 * kTransferBlockSize);
  return true;
}

void CSendSource::Close() {
  file_.Close();
  current_ = {};
  raw_ = std::string();
  block_ = std::string();
  sent_ = 0;
}

std::string_view CSendSource::Pending() {
  // Refilling waits until everything was taken, because current_ points into raw_ or block_. If
  // 100000 of 262144 bytes went out, the next call returns the remaining 162144.
  if (sent_ == current_.size() && file_.IsOpen() && !failed_) {
    sent_ = 0;
    current_ = {};
    int64_t got = file_.Read(raw_.data(), raw_.size());
    failed_ = got < 0;
    if (got > 0 && ascii_) {
      block_.clear();
      encoder_.Encode(raw_.data(), static_cast<size_t>(got), block_);
      current_ = block_;
    } else if (got > 0) {
      current_ = std::string_view(raw_.data(), static_cast<size_t>(got));
    }
  }
  return current_.substr(sent_);
}

void CSendSource::Consumed(size_t count) { sent_ += count; }

}  // namespace transfer
