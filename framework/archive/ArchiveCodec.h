#pragma once
// The binary encoding of site files, the options record and the recent sites: little-endian
// integers and length-prefixed texts. A text's length is one byte when below 255; otherwise
// the byte 255 and a 16-bit length when below 65535; otherwise the byte 255, the 16-bit
// value 65535 and a 32-bit length. The characters follow without a terminator.
//
// The reader never trusts a length or a count: each is checked against the bytes left
// before anything is allocated or read, so a damaged input costs no more memory than its
// own size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CArchiveWriter {
 public:
  explicit CArchiveWriter(std::string& out) : out_(out) {}

  void U8(std::uint8_t value) { out_ += static_cast<char>(value); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  // A 16-bit flag: 1 or 0.
  void Flag(bool value) { U16(value ? 1 : 0); }
  // Texts longer than a 32-bit length can say are cut to that length.
  void Text(std::string_view text);

 private:
  std::string& out_;
};

class CArchiveReader {
 public:
  explicit CArchiveReader(std::string_view data, std::size_t offset = 0)
      : data_(data), pos_(offset <= data.size() ? offset : data.size()) {}

  std::size_t Position() const { return pos_; }
  std::size_t Left() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

  // Each returns false, and moves nothing, when the input ends first.
  bool U8(std::uint8_t& value);
  bool U16(std::uint16_t& value);
  bool U32(std::uint32_t& value);
  bool I16(std::int16_t& value);
  bool I32(std::int32_t& value);
  // A 16-bit value read as a flag: anything but 0 is set.
  bool Flag(bool& value);
  bool Text(std::string& text);
  // Skips a text without keeping it.
  bool SkipText();

  // Whether `count` entries of at least `minBytesEach` bytes could still follow.
  bool CouldHold(std::uint64_t count, std::size_t minBytesEach) const {
    return minBytesEach == 0 || count <= Left() / minBytesEach;
  }

 private:
  bool TextLength(std::size_t& length);
  std::uint32_t Byte(std::size_t i) const { return static_cast<std::uint8_t>(data_[pos_ + i]); }

  std::string_view data_;
  std::size_t pos_;
};
