/*
 * Writes integers low byte first and texts behind a length prefix, and reads them back from a
 * position that moves on only when a read succeeds. The signed and flag reads go through the
 * unsigned ones, and Text and SkipText share TextLength, so the bounds checks sit in few places.
 * Values must be read in the order and widths in which they were written, since nothing in the
 * data marks a type.
 */
#include "framework/archive/ArchiveCodec.h"

#include <algorithm>

namespace {
constexpr std::uint8_t kLongerText = 0xFF;
constexpr std::uint16_t kLongestText = 0xFFFF;
constexpr std::size_t kMaxTextLength = 0xFFFFFFFF;
}  // namespace

void CArchiveWriter::U16(std::uint16_t value) {
  out_ += static_cast<char>(value & 0xFF);
  out_ += static_cast<char>(value >> 8);
}

void CArchiveWriter::U32(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out_ += static_cast<char>((value >> shift) & 0xFF);
}

// A length equal to a marker value has to take the next wider form, or the reader would mistake it
// for the marker: 254 is written as FE, 255 as FF FF 00, and 65535 as FF FF FF FF FF 00 00.
void CArchiveWriter::Text(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kMaxTextLength));
  if (text.size() < kLongerText) {
    U8(static_cast<std::uint8_t>(text.size()));
  } else if (text.size() < kLongestText) {
    U8(kLongerText);
    U16(static_cast<std::uint16_t>(text.size()));
  } else {
    U8(kLongerText);
    U16(kLongestText);
    U32(static_cast<std::uint32_t>(text.size()));
  }
  out_.append(text);
}

bool CArchiveReader::U8(std::uint8_t& value) {
  if (Left() < 1) return false;
  value = static_cast<std::uint8_t>(Byte(0));
  pos_ += 1;
  return true;
}

bool CArchiveReader::U16(std::uint16_t& value) {
  if (Left() < 2) return false;
  value = static_cast<std::uint16_t>(Byte(0) | (Byte(1) << 8));
  pos_ += 2;
  return true;
}

bool CArchiveReader::U32(std::uint32_t& value) {
  if (Left() < 4) return false;
  value = Byte(0) | (Byte(1) << 8) | (Byte(2) << 16) | (Byte(3) << 24);
  pos_ += 4;
  return true;
}

bool CArchiveReader::I16(std::int16_t& value) {
  std::uint16_t raw = 0;
  if (!U16(raw)) return false;
  value = static_cast<std::int16_t>(raw);
  return true;
}

bool CArchiveReader::I32(std::int32_t& value) {
  std::uint32_t raw = 0;
  if (!U32(raw)) return false;
  value = static_cast<std::int32_t>(raw);
  return true;
}

bool CArchiveReader::Flag(bool& value) {
  std::uint16_t raw = 0;
  if (!U16(raw)) return false;
  value = raw != 0;
  return true;
}

// On success the position stands at the first character and length bytes are known to follow, so
// the callers take them without another check. On failure it goes back to the start of the prefix,
// though length may have changed.
bool CArchiveReader::TextLength(std::size_t& length) {
  const std::size_t start = pos_;
  std::uint8_t shortLength = 0;
  if (!U8(shortLength)) return false;
  length = shortLength;
  if (shortLength == kLongerText) {
    std::uint16_t middle = 0;
    std::uint32_t full = 0;
    if (!U16(middle)) return pos_ = start, false;
    length = middle;
    if (middle == kLongestText) {
      if (!U32(full)) return pos_ = start, false;
      length = full;
    }
  }
  if (length > Left()) return pos_ = start, false;
  return true;
}

bool CArchiveReader::Text(std::string& text) {
  std::size_t length = 0;
  if (!TextLength(length)) return false;
  text.assign(data_.substr(pos_, length));
  pos_ += length;
  return true;
}

bool CArchiveReader::SkipText() {
  std::size_t length = 0;
  if (!TextLength(length)) return false;
  pos_ += length;
  return true;
}
