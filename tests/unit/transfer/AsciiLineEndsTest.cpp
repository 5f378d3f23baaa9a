/*
 * Runs text through the ASCII-mode decoder and encoder in blocks of several sizes and compares the
 * joined output with one expected string. The block size must not matter, so both converters have
 * to carry state from one call to the next. The decoder also needs Finish after its last block;
 * the encoder has no such step.
 */
#include "ftp/engine/transfer/AsciiLineEnds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace transfer {
namespace {

struct LineEndCase {
  const char* name;
  std::string wire;
  std::string local;
};

// Each pair converts both ways: wire → local by the decoder, local → wire by the encoder.
const std::vector<LineEndCase> kRoundTrips = {
    {"empty", "", ""},
    {"no_line_end", "abc", "abc"},
    {"one_line", "abc\r\n", "abc\n"},
    {"empty_lines", "\r\n\r\n\r\n", "\n\n\n"},
    {"last_line_open", "a\r\nb", "a\nb"},
    {"long_text", std::string(5000, 'x') + "\r\n" + std::string(70000, 'y') + "\r\n",
     std::string(5000, 'x') + "\n" + std::string(70000, 'y') + "\n"},
};

// Cuts `text` into blocks of `size` bytes and runs them through `convert`.
template <typename Convert>
std::string InBlocks(const std::string& text, size_t size, Convert convert) {
  std::string out;
  // The last block may be shorter: "abc\r\n" in twos gives "ab", "c\r" and "\n". Empty text makes
  // no call at all.
  for (size_t at = 0; at < text.size(); at += size) {
    convert(text.data() + at, std::min(size, text.size() - at), out);
  }
  return out;
}

TEST(AsciiLineEndsTest, ConvertsBothWaysForEveryBlockSize) {
  for (const auto& c : kRoundTrips) {
    // The small sizes split a CR from its LF in various places, while 65536 still cuts the run of
    // 70000 characters.
    for (size_t block : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{65536}}) {
      CAsciiDecoder decoder;
      std::string local = InBlocks(c.wire, block, [&](const char* d, size_t n, std::string& o) {
        decoder.Decode(d, n, o);
      });
      // A CR at the end of a block cannot be judged until the next byte is seen; Finish settles
      // one that is still waiting.
      decoder.Finish(local);
      EXPECT_EQ(local, c.local) << c.name << " in blocks of " << block;

      CAsciiEncoder encoder;
      std::string wire = InBlocks(c.local, block, [&](const char* d, size_t n, std::string& o) {
        encoder.Encode(d, n, o);
      });
      EXPECT_EQ(wire, c.wire) << c.name << " in blocks of " << block;
    }
  }
}

// Only the CR directly before an LF is dropped: "a\r\r\n" keeps its first CR and becomes "a\r\n".
TEST(AsciiLineEndsTest, DecoderKeepsCarriageReturnsThatEndNoLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\rb\r\n", "a\rb\n"},
      {"a\r\r\n", "a\r\n"},
      {"a\r", "a\r"},
      {"\r", "\r"},
      {"\r\r", "\r\r"},
  };
  for (const auto& [wire, local] : cases) {
    for (size_t block : {size_t{1}, size_t{2}, size_t{64}}) {
      CAsciiDecoder decoder;
      std::string out = InBlocks(wire, block, [&](const char* d, size_t n, std::string& o) {
        decoder.Decode(d, n, o);
      });
      decoder.Finish(out);
      EXPECT_EQ(out, local) << "block " << block;
    }
  }
}

TEST(AsciiLineEndsTest, EncoderLeavesExistingCrLfAlone) {
  for (size_t block : {size_t{1}, size_t{2}, size_t{64}}) {
    CAsciiEncoder encoder;
    // In blocks of two the text starts "do", "s\r", "\nu". The encoder has to remember the CR from
    // the block before, or it would write a second one in front of the LF.
    std::string out = InBlocks(std::string("dos\r\nunix\nmac\rend"), block,
                               [&](const char* d, size_t n, std::string& o) {
                                 encoder.Encode(d, n, o);
                               });
    EXPECT_EQ(out, "dos\r\nunix\r\nmac\rend") << "block " << block;
  }
}

}  // namespace
}  // namespace transfer
