/*
 * Passes text to the splitter in pieces and records the lines its sink receives, each with a
 * starting foreground and later changes by offset. A line is handed over only once a character
 * after its end has arrived; until then it stays in Pending. SetForeground applies to the bytes
 * appended after it.
 */
#include "framework/textview/LineSplitter.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

struct Collected {
  std::vector<std::string> lines;
  std::vector<uint8_t> initial;
  std::vector<std::vector<ForegroundChange>> changes;

  // The sink holds a pointer to this object, so the object must outlive it. The line is copied
  // because the view is not kept past the call.
  CLineSplitter::LineSink Sink() {
    return [this](std::string_view line, uint8_t fg, const std::vector<ForegroundChange>& c) {
      lines.emplace_back(line);
      initial.push_back(fg);
      changes.push_back(c);
    };
  }
};

struct SplitCase {
  const char* name;
  std::vector<std::string> pieces;
  std::vector<std::string> lines;
  std::string pending;
};

TEST(LineSplitterTest, Cases) {
  // CR directly followed by LF is one end, even across two pieces. LF followed by CR is two, which
  // is where the empty lines come from.
  const SplitCase cases[] = {
      {"crlf keeps the rest pending", {"a\r\nb"}, {"a"}, "b"},
      {"final line end waits", {"a\r\nb", "\n"}, {"a"}, "b\n"},
      {"one more character releases it", {"a\r\nb", "\n", "c"}, {"a", "b"}, "c"},
      {"cr then lf in the next piece is one end", {"a\r", "\nb"}, {"a"}, "b"},
      {"lone cr and lone lf", {"a\rb\nc\n\rd"}, {"a", "b", "c", ""}, "d"},
      {"lf cr is two ends", {"a\n\rb"}, {"a", ""}, "b"},
      {"byte by byte", {"o", "n", "e", "\r", "\n", "t", "w", "o", "\r", "\n", "x"},
       {"one", "two"}, "x"},
      {"empty pieces", {"", "a", "", "\nb"}, {"a"}, "b"},
  };
  for (const SplitCase& c : cases) {
    CLineSplitter splitter;
    Collected got;
    for (const std::string& piece : c.pieces) splitter.Append(piece, got.Sink());
    EXPECT_EQ(got.lines, c.lines) << c.name;
    EXPECT_EQ(splitter.Pending(), c.pending) << c.name;
  }
}

TEST(LineSplitterTest, ForegroundFollowsTheBytes) {
  CLineSplitter splitter;
  Collected got;
  splitter.SetForeground(4);
  splitter.Append("230", got.Sink());
  splitter.SetForeground(3);
  splitter.Append(" ok\r\nsecond\r\n", got.Sink());
  // The end of "second" is still held back here, so that line comes out only with the x. It must
  // keep foreground 3, and 5 must start with "x".
  splitter.SetForeground(5);
  splitter.Append("x\r\n", got.Sink());
  splitter.Append("y", got.Sink());
  ASSERT_EQ(got.lines, (std::vector<std::string>{"230 ok", "second", "x"}));
  EXPECT_EQ(got.initial, (std::vector<uint8_t>{4, 3, 5}));
  ASSERT_EQ(got.changes[0].size(), 1u);
  EXPECT_EQ(got.changes[0][0].offset, 3u);
  EXPECT_EQ(got.changes[0][0].foreground, 3);
  EXPECT_TRUE(got.changes[1].empty());
  EXPECT_TRUE(got.changes[2].empty());
}

TEST(LineSplitterTest, ChangeJustBeforeALineEndAppliesToTheNextLine) {
  CLineSplitter splitter;
  Collected got;
  splitter.SetForeground(1);
  splitter.Append("a", got.Sink());
  splitter.SetForeground(2);
  // The change falls at offset 1, behind the last character of "a", so it becomes the initial
  // foreground of "b".
  splitter.Append("\r\nb\r\nc", got.Sink());
  ASSERT_EQ(got.lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(got.initial, (std::vector<uint8_t>{1, 2}));
}

}  // namespace
}  // namespace framework
