#pragma once
// Plays one line of text into a one-line character-cell buffer the way a simple terminal
// would: printable characters land at a cursor, backspace and tab move it, ANSI/ECMA-48
// escape sequences are recognised and swallowed, and two of them (select graphic
// rendition and erase in line) colour the cells. Server answers can therefore carry
// terminal colour codes without showing escape garbage.
//
// Input is UTF-8: one well-formed sequence fills one cell; every byte of a malformed
// sequence fills one cell with U+FFFD. No state survives from one line to the next.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

// A stretch of cells with one pair of colour indices; it lasts up to the next run.
struct ColourRun {
  uint32_t start = 0;       // first cell
  uint8_t foreground = 7;   // 0 to 15 (8 to 15 are the bold colours)
  uint8_t background = 0;   // 0 to 7
  bool operator==(const ColourRun&) const = default;
};

struct DecodedLine {
  std::u32string text;            // the cells up to the right-most one written
  std::vector<ColourRun> runs;    // in cell order, the first at cell 0
};

// Where the caller wants the foreground to change while a line is played: at byte
// `offset` of the line the current foreground becomes `foreground` (bold off). The log
// window uses this to colour its categories without putting escapes into the text.
struct ForegroundChange {
  size_t offset = 0;
  uint8_t foreground = 7;
};

// The buffer size a text view decodes a line of `lineLength` bytes with.
size_t DecodeBufferSize(size_t lineLength);

class CLineDecoder {
 public:
  // `bufferSize` cells, one of which is kept unused as in a NUL-terminated buffer; a
  // line that writes beyond the last usable cell keeps overwriting that cell.
  // `initialForeground` is the foreground a line starts with (7 for plain text).
  DecodedLine Decode(std::string_view line, size_t bufferSize, uint8_t initialForeground = 7,
                     const std::vector<ForegroundChange>& changes = {});

 private:
  enum class State { Ground, Escape, EscapeIntermediate, CsiParameters, CsiIntermediates, String };

  void StartLine(size_t bufferSize, uint8_t initialForeground);
  void PlaceCell(char32_t ch);
  void HandleControl(uint8_t byte);
  void HandlePrintable(uint8_t byte);
  void FinishControlSequence(uint8_t finalByte);
  void SelectGraphicRendition();
  void EraseInLine();
  uint8_t CurrentForegroundCell() const;
  DecodedLine TakeResult();

  std::vector<char32_t> text_;
  std::vector<uint8_t> foreground_;
  std::vector<uint8_t> background_;
  size_t width_ = 0;
  size_t touched_ = 0;  // cells written since the buffers were last reset
  uint8_t restingForeground_ = 7;
  size_t cursor_ = 0;
  size_t endColumn_ = 0;
  uint8_t currentForeground_ = 7;
  uint8_t currentBackground_ = 0;
  bool bold_ = false;
  bool deviceControl_ = false;  // the control sequence in progress began with ESC P
  State state_ = State::Ground;
  std::string escape_;
};

}  // namespace framework
