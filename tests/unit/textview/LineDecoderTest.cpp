/*
 * Feeds byte strings to the line decoder and compares the UTF-32 cells and colour runs that come
 * back. Most checks are rows of one table, run through a single decoder; the tests after it cover
 * state between lines, erased cells, initial colours and the buffer size. A run is a start cell, a
 * foreground and a background, and holds until the next run starts.
 */
#include "framework/textview/LineDecoder.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

struct DecodeCase {
  const char* name;
  std::string input;
  std::u32string text;
  std::vector<ColourRun> runs;
  // One less than this many cells can be filled: with 5, "abcdef" gives "abcf", as e and f land in
  // turn on the fourth cell.
  size_t bufferSize = 1024;
};

// A separate string, so that + can join it to literals. Written inline before "7b" it would go
// wrong, because 7 and b are hex digits and would be read as part of the escape.
const std::string kEsc = "\x1b";

// Runs also describe the cells past the text. Bold adds 8 to the foreground, so bold red is 1 + 8
// = 9, and {1, 7, 0} after a single x says that the rest of the row has default colours. An erase
// paints such cells without adding text: "ab" with an erase to the end on red stays "ab" but gets
// {2, 7, 1}.
std::vector<DecodeCase> DecodeCases() {
  // Each byte of a malformed sequence becomes a replacement cell of its own, so the three
  // surrogate bytes give three. The line with a nul passes its length of 5, since a string built
  // from the bare literal would end at the nul.
  return {
      {"plain", "hello", U"hello", {{0, 7, 0}}},
      {"empty", "", U"", {{0, 7, 0}}},
      {"backspace overwrites", "ab\bc", U"ac", {{0, 7, 0}}},
      {"backspace at start stays", "\bx", U"x", {{0, 7, 0}}},
      {"tab moves to next stop", "abc\tx", U"abc     x", {{0, 7, 0}}},
      {"tab alone writes nothing", "ab\t", U"ab", {{0, 7, 0}}},
      {"bold red", kEsc + "[1;31mx", U"x", {{0, 9, 0}, {1, 7, 0}}},
      {"reset after colour", kEsc + "[31ma" + kEsc + "[0mb", U"ab", {{0, 1, 0}, {1, 7, 0}}},
      {"empty parameter is reset", kEsc + "[32ma" + kEsc + "[mb", U"ab", {{0, 2, 0}, {1, 7, 0}}},
      {"background", kEsc + "[44mx", U"x", {{0, 7, 4}, {1, 7, 0}}},
      {"unknown rendition ignored", kEsc + "[5;90mx", U"x", {{0, 7, 0}}},
      {"erase with bad parameter colours nothing", "ab" + kEsc + "[44K", U"ab", {{0, 7, 0}}},
      {"erase to end colours the tail", "ab" + kEsc + "[41m" + kEsc + "[K", U"ab",
       {{0, 7, 0}, {2, 7, 1}}},
      {"erase to cursor keeps characters", "abc" + kEsc + "[42m" + kEsc + "[1K", U"abc",
       {{0, 7, 2}, {3, 7, 0}}},
      {"erase whole line", "ab" + kEsc + "[43m" + kEsc + "[2K", U"ab", {{0, 7, 3}}},
      {"other final byte swallowed", "a" + kEsc + "[2Jb", U"ab", {{0, 7, 0}}},
      {"two-byte escape swallowed", "a" + kEsc + "7b", U"ab", {{0, 7, 0}}},
      {"escape intermediate swallowed", "a" + kEsc + "(Bb", U"ab", {{0, 7, 0}}},
      {"operating system string swallowed to next escape",
       "a" + kEsc + "]0;title" + kEsc + "\\b", U"ab", {{0, 7, 0}}},
      {"device control string swallowed", "a" + kEsc + "Pq#0;2" + kEsc + "\\b", U"ab",
       {{0, 7, 0}}},
      {"cancel ends a sequence", "a" + kEsc + "[3\x18" "b", U"ab", {{0, 7, 0}}},
      {"substitute places a question mark", "a" + kEsc + "[3\x1a" "b", U"a?b", {{0, 7, 0}}},
      {"unterminated escape dropped", "ab" + kEsc + "[31", U"ab", {{0, 7, 0}}},
      {"other control bytes dropped", "a\x01\x07\rb", U"ab", {{0, 7, 0}}},
      {"delete is placed in ground", "a\x7f", U"a\x7f", {{0, 7, 0}}},
      {"utf-8 is one cell", "caf\xc3\xa9 \xe2\x82\xac", U"caf\u00e9 \u20ac", {{0, 7, 0}}},
      {"four-byte utf-8", "\xf0\x9f\x98\x80!", U"\U0001F600!", {{0, 7, 0}}},
      {"malformed bytes are replacement cells", "a\xe9\xff" "b", U"a\ufffd\ufffdb", {{0, 7, 0}}},
      {"truncated sequence", "a\xe2\x82", U"a\ufffd\ufffd", {{0, 7, 0}}},
      {"overlong form is malformed", "\xc0\xaf", U"\ufffd\ufffd", {{0, 7, 0}}},
      {"surrogate is malformed", "\xed\xa0\x80", U"\ufffd\ufffd\ufffd", {{0, 7, 0}}},
      {"c1 control dropped", "a\xc2\x9b" "b", U"ab", {{0, 7, 0}}},
      {"utf-8 inside a sequence dropped", "a" + kEsc + "[3\xc3\xa9" "1mb", U"ab",
       {{0, 7, 0}, {1, 1, 0}, {2, 7, 0}}},
      {"a nul is dropped and the line goes on", std::string("ab\0cd", 5), U"abcd", {{0, 7, 0}}},
      {"long line overwrites its last cell", "abcdef", U"abcf", {{0, 7, 0}}, 5},
      {"tab near the end stops at the last cell", "a\tb", U"a   b", {{0, 7, 0}}, 6},
  };
}

TEST(LineDecoderTest, Cases) {
  CLineDecoder decoder;
  for (const DecodeCase& c : DecodeCases()) {
    // The same decoder runs every case in turn: nothing may carry over between lines.
    const DecodedLine line = decoder.Decode(c.input, c.bufferSize);
    EXPECT_EQ(line.text, c.text) << c.name;
    EXPECT_EQ(line.runs, c.runs) << c.name;
  }
}

TEST(LineDecoderTest, NextLineStartsInGroundWithDefaultColours) {
  CLineDecoder decoder;
  // This line ends inside an operating system string with bold yellow set, so a parser state or
  // colour kept by the decoder would show up in "plain".
  decoder.Decode(kEsc + "[1;33m" + kEsc + "]unterminated", 1024);
  const DecodedLine next = decoder.Decode("plain", 1024);
  EXPECT_EQ(next.text, U"plain");
  EXPECT_EQ(next.runs, (std::vector<ColourRun>{{0, 7, 0}}));
}

TEST(LineDecoderTest, ErasedCellsReachedLaterBecomeText) {
  CLineDecoder decoder;
  // The erase paints the whole row red while the text is still empty. The tab then moves to cell
  // 8, which turns cells 0 to 7 into blanks that keep the red background; x is written in default
  // colours, and the untouched tail from cell 9 stays red.
  const DecodedLine line = decoder.Decode(kEsc + "[41m" + kEsc + "[K" + kEsc + "[0m\tx", 1024);
  EXPECT_EQ(line.text, U"        x");
  EXPECT_EQ(line.runs, (std::vector<ColourRun>{{0, 7, 1}, {8, 7, 0}, {9, 7, 1}}));
}

TEST(LineDecoderTest, InitialForegroundAndChanges) {
  CLineDecoder decoder;
  // The line starts in foreground 4 and changes to 3 at offset 3. Past its 11 characters the run
  // goes back to the initial 4, not to 7.
  const DecodedLine line = decoder.Decode("230 Welcome", 1024, 4, {{3, 3}});
  EXPECT_EQ(line.runs, (std::vector<ColourRun>{{0, 4, 0}, {3, 3, 0}, {11, 4, 0}}));
  // Without the extra arguments the foreground is 7 again, so the 4 given before must not stick.
  const DecodedLine plain = decoder.Decode("next", 1024);
  EXPECT_EQ(plain.runs, (std::vector<ColourRun>{{0, 7, 0}}));
}

TEST(LineDecoderTest, BufferSizeForALine) {
  // The size is twice the length but at least 1024: 512 still gives 1024, and 513 is the first to
  // exceed it with 1026.
  const std::pair<size_t, size_t> cases[] = {{0, 1024}, {100, 1024}, {511, 1024}, {512, 1024},
                                             {513, 1026}, {5000, 10000}};
  for (auto [length, size] : cases) EXPECT_EQ(DecodeBufferSize(length), size) << length;
}

}  // namespace
}  // namespace framework
