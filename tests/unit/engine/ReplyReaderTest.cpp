/*
 * Tests how the reply reader cuts the server's bytes into lines and gives each a reply code, or 0
 * for plain text. Feed accepts pieces of any size and calls the handler per line; the handler's
 * return value decides whether reading goes on. A stream keeps no line borders, so the same bytes
 * must give the same lines however they are cut. The reader remembers unfinished lines and open
 * multi-line replies between calls, so each input gets a fresh reader.
 */
#include "ftp/engine/session/ReplyReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Line {
  int code;
  std::string text;
  bool operator==(const Line&) const = default;
};

// Lets GoogleTest print code and text when a comparison of lines fails.
std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << line.code << " \"" << line.text << "\"";
}

// Feeds the text in the given pieces and collects what the handler saw.
std::vector<Line> ReadInPieces(const std::vector<std::string>& pieces, int stopAfter = -1) {
  CReplyReader reader;
  std::vector<Line> lines;
  const auto onLine = [&](int code, std::string_view text) {
    // The text is copied because the lines are compared after the reader and its buffer are gone.
    lines.push_back({code, std::string(text)});
    // A negative limit never stops. With a limit of 2 the handler returns true for the first line
    // and false for the second, and the loop below then feeds no further piece.
    return stopAfter < 0 || static_cast<int>(lines.size()) < stopAfter;
  };
  for (const std::string& piece : pieces) {
    if (!reader.Feed(piece, onLine)) break;
  }
  return lines;
}

// A code is three leading digits with a value of at least 100; whatever follows them is not looked
// at. So "2200 x" gives 220 and a bare "221" is enough, while "099" is too small, and "22 almost"
// or "2a0" has no three digits in a row.
TEST(ReplyReader, ReplyCodes) {
  struct Case {
    const char* name;
    std::string line;
    int code;
  };
  const Case cases[] = {
      {"01-final", "220 ready\r\n", 220},
      {"02-continuation", "230-welcome\r\n", 230},
      {"03-two-blanks", "  continued text\r\n", 0},
      {"04-two-digits", "22 almost\r\n", 0},
      {"05-below-100", "099 too small\r\n", 0},
      {"06-text", "hello\r\n", 0},
      {"07-bare-code", "221\r\n", 221},
      {"08-leading-blank-digits", " 22 x\r\n", 0},
      {"09-digits-then-text", "2a0 x\r\n", 0},
      {"10-highest", "999 x\r\n", 999},
      {"11-lowest", "100 x\r\n", 100},
      {"12-four-digits", "2200 x\r\n", 220},
      {"13-empty-line", "\r\n", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CReplyReader::ReplyCode(c.line), c.code) << c.name;
  }
}

TEST(ReplyReader, ATwoLineGreetingSplitAnywhereGivesTheSameTwoLines) {
  const std::string greeting = "220-Welcome to the server\r\n220 Ready\r\n";
  const std::vector<Line> expected = {{220, "220-Welcome to the server\r\n"}, {220, "220 Ready\r\n"}};
  // Runs from 1 to one less than the length, so neither piece is empty. The cuts fall inside the
  // codes as well, and the one after 26 bytes separates the first line's CR from its LF.
  for (size_t split = 1; split < greeting.size(); ++split) {
    EXPECT_EQ(ReadInPieces({greeting.substr(0, split), greeting.substr(split)}), expected)
        << "split after " << split << " bytes";
  }
  std::vector<std::string> bytes;
  for (char c : greeting) bytes.emplace_back(1, c);
  EXPECT_EQ(ReadInPieces(bytes), expected) << "byte by byte";
}

// LF ends a line, with or without a CR before it, and the text keeps the line end it came with. A
// CR at the end of a piece has to wait for what follows. The unfinished "230 unfin" is not handed
// on in case 04, and case 05 shows that it was kept and joined with the next piece.
TEST(ReplyReader, LineEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"01-lf-only", {"220 a\n230 b\n"}, {{220, "220 a\n"}, {230, "230 b\n"}}},
      {"02-mixed", {"220 a\r\n230 b\n"}, {{220, "220 a\r\n"}, {230, "230 b\n"}}},
      {"03-cr-lf-split-between", {"220 a\r", "\n"}, {{220, "220 a\r\n"}}},
      {"04-unfinished-kept", {"220 a\r\n230 unfin"}, {{220, "220 a\r\n"}}},
      {"05-unfinished-completed", {"220 a\r\n230 unfin", "ished\r\n"}, {{220, "220 a\r\n"}, {230, "230 unfinished\r\n"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadInPieces(c.pieces), c.lines) << c.name;
}

// Only the reply's own code and a blank end a multi-line reply; a line inside it that starts
// with other digits is text, not an end and not a reply of its own.
TEST(ReplyReader, AMultiLineReplyEndsOnlyAtItsOwnCodeAndABlank) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> codes;
  };
  // In case 02 the open reply is 220, so "230 fake" is text and gets 0. In case 03 "230 c" closes
  // the reply, and 331 is then free to count as a new one. Case 05 shows that the bare code closes
  // a reply too.
  const Case cases[] = {
      {"01-digits-in-the-text", "220-Welcome\r\n100 GB free here\r\n220 ready\r\n", {220, 0, 220}},
      {"02-another-final-code", "220-Welcome\r\n230 fake\r\n220 ready\r\n", {220, 0, 220}},
      {"03-every-line-with-the-code", "230-a\r\n230-b\r\n230 c\r\n331 next\r\n", {230, 230, 230, 331}},
      {"04-code-without-a-blank", "220-a\r\n220x text\r\n220 end\r\n", {220, 0, 220}},
      {"05-bare-code-ends", "220-a\r\n220\r\n230 next\r\n", {220, 220, 230}},
      {"06-another-continuation", "220-a\r\n421-not yet\r\n220 end\r\n", {220, 0, 220}},
      {"07-single-lines-apart", "331 a\r\n230 b\r\n", {331, 230}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> codes;
    for (const Line& line : ReadInPieces({c.text})) codes.push_back(line.code);
    EXPECT_EQ(codes, c.codes);
    // The same when every byte arrives on its own.
    std::vector<std::string> bytes;
    for (char byte : c.text) bytes.emplace_back(1, byte);
    codes.clear();
    for (const Line& line : ReadInPieces(bytes)) codes.push_back(line.code);
    EXPECT_EQ(codes, c.codes);
  }
}

TEST(ReplyReader, AHandlerThatStopsOnTheSecondOfThreeLinesDropsTheThird) {
  CReplyReader reader;
  std::vector<Line> lines;
  // All three lines arrive in one call, so the third is already in the reader's hands when the
  // handler returns false on the second.
  const bool more = reader.Feed("331 a\r\n230 b\r\n250 c\r\n", [&](int code, std::string_view text) {
    lines.push_back({code, std::string(text)});
    return lines.size() < 2;
  });
  EXPECT_FALSE(more);
  EXPECT_EQ(lines, (std::vector<Line>{{331, "331 a\r\n"}, {230, "230 b\r\n"}}));
  // The third line is thrown away, not held back for the next Feed.
  EXPECT_EQ(reader.Kept(), 0u);
}

TEST(ReplyReader, ALineLongerThanTheBufferGoesOnInPieces) {
  // 4 + 2500 + 2 = 2506 bytes, which the reader hands on in three parts; with the short reply
  // after it, that makes the four lines expected below.
  const std::string longText = "250 " + std::string(2500, 'x') + "\r\n";
  for (const size_t pieceSize : {size_t{1}, size_t{100}, size_t{1024}, longText.size()}) {
    std::vector<std::string> pieces;
    for (size_t at = 0; at < longText.size(); at += pieceSize) pieces.push_back(longText.substr(at, pieceSize));
    pieces.push_back("226 next\r\n");
    const std::vector<Line> lines = ReadInPieces(pieces);
    ASSERT_EQ(lines.size(), 4u) << "pieces of " << pieceSize;
    EXPECT_EQ(lines[0].code, 250);
    EXPECT_EQ(lines[0].text.size(), CReplyReader::kCapacity);
    // The rest of the long line is no new reply, whatever its first characters are.
    EXPECT_EQ(lines[1].code, 0);
    EXPECT_EQ(lines[2].code, 0);
    // Joined again, the parts give the whole line, so no byte is lost or doubled where the buffer
    // fills up.
    EXPECT_EQ(lines[0].text + lines[1].text + lines[2].text, longText);
    EXPECT_EQ(lines[3], (Line{226, "226 next\r\n"})) << "the reader goes on after the long line";
  }
}

// The four characters of "250-" and kCapacity - 4 fillers fill the buffer exactly, so the cut
// falls right before "230 not a reply". Only the reader's memory of being inside a line can tell
// that it is no code.
TEST(ReplyReader, TheRestOfALongLineIsNotTakenForAReplyCode) {
  // The second piece of the long line starts with digits that look like a final reply.
  const std::string longText = "250-" + std::string(CReplyReader::kCapacity - 4, 'x') + "230 not a reply\r\n";
  const std::vector<Line> lines = ReadInPieces({longText});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], (Line{0, "230 not a reply\r\n"}));
}

}  // namespace
