// The shared binary encoding: the exact bytes of each integer width and text prefix, and
// a reader that refuses lengths past the end without moving.

#include "framework/archive/ArchiveCodec.h"

#include <gtest/gtest.h>

namespace {

// The temporary writer appends to out and is gone at the end of that statement, before out is
// returned.
std::string Encoded(std::string_view text) {
  std::string out;
  CArchiveWriter(out).Text(text);
  return out;
}

// A flag takes two bytes, so the total is 2 + 4 + 4 + 2 + 2 = 14. The length is passed to
// std::string because the last byte is a NUL, at which a plain literal would end.
TEST(ArchiveCodec, IntegersAreLittleEndian) {
  std::string out;
  CArchiveWriter writer(out);
  writer.U16(0x1234);
  writer.U32(0xA1B2C3D4);
  writer.I32(-1);
  writer.I16(-2);
  writer.Flag(true);
  EXPECT_EQ(out, std::string("\x34\x12\xD4\xC3\xB2\xA1\xFF\xFF\xFF\xFF\xFE\xFF\x01\x00", 14));

  CArchiveReader reader(out);
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  std::int32_t i32 = 0;
  std::int16_t i16 = 0;
  bool flag = false;
  // The values carry no type marks, so they must be read in the order they were written. The &&
  // keeps that order and stops at the first failure.
  ASSERT_TRUE(reader.U16(u16) && reader.U32(u32) && reader.I32(i32) && reader.I16(i16) && reader.Flag(flag));
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(u32, 0xA1B2C3D4u);
  EXPECT_EQ(i32, -1);
  EXPECT_EQ(i16, -2);
  EXPECT_TRUE(flag);
  EXPECT_TRUE(reader.AtEnd());
}

// Each length form gives up its highest value as the escape to the next. One byte reaches 254; FF
// leads to 16 bits, which reach 65534; FF FF after it leads to 32 bits. 70000 is 0x11170, hence 70
// 11 01 00 after the three escape bytes.
TEST(ArchiveCodec, TextPrefixesAtEachBoundary) {
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  const Case cases[] = {
      {0, std::string("\x00", 1)},
      {254, "\xFE"},
      {255, std::string("\xFF\xFF\x00", 3)},
      {65534, std::string("\xFF\xFE\xFF", 3)},
      {65535, std::string("\xFF\xFF\xFF\xFF\xFF\x00\x00", 7)},
      {70000, std::string("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'x');
    const std::string bytes = Encoded(text);
    EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix) << c.length;
    EXPECT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
    CArchiveReader reader(bytes);
    std::string back;
    ASSERT_TRUE(reader.Text(back)) << c.length;
    EXPECT_EQ(back, text);
    EXPECT_TRUE(reader.AtEnd());
  }
}

// A refused read leaves both the target and the position as they were, even when the prefix was
// complete and just the text was missing.
TEST(ArchiveCodec, ShortInputIsRefusedWithoutMoving) {
  const std::string cases[] = {
      "",                                     // no length at all
      "\x05" "abc",                           // one-byte length past the end
      std::string("\xFF\x01", 2),             // 16-bit length cut short
      std::string("\xFF\x10\x00" "ab", 5),    // 16-bit length past the end
      std::string("\xFF\xFF\xFF\x01", 4),     // 32-bit length cut short
      std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7),  // 2 GiB promised, nothing there
  };
  for (const std::string& bytes : cases) {
    CArchiveReader reader(bytes);
    std::string text = "kept";
    EXPECT_FALSE(reader.Text(text)) << testing::PrintToString(bytes);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(reader.Position(), 0u);
    // Skipping a text checks its length just as reading does.
    EXPECT_FALSE(reader.SkipText());
  }
  // Three bytes are one too few for a 32-bit value, and the reader must not use up the part that
  // is there.
  CArchiveReader reader(std::string("\x01\x02\x03", 3));
  std::uint32_t value = 7;
  EXPECT_FALSE(reader.U32(value));
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(reader.Position(), 0u);
}

// Lets a reader reject a count before it makes room for the items. With ten bytes left, five items
// of two bytes fit exactly and six do not, while zero items fit whatever their size.
TEST(ArchiveCodec, CountsAreCheckedAgainstTheBytesLeft) {
  const std::string bytes(10, '\0');
  CArchiveReader reader(bytes);
  EXPECT_TRUE(reader.CouldHold(5, 2));
  EXPECT_FALSE(reader.CouldHold(6, 2));
  EXPECT_FALSE(reader.CouldHold(0xFFFFFFFFFFFFull, 1));
  EXPECT_TRUE(reader.CouldHold(0, 100));
}

}  // namespace
