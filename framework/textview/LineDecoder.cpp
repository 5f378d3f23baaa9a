/*
 * Turns a line of bytes with terminal escape sequences into Unicode text and runs of colours.
 * Decode resets the cells through StartLine, then passes ASCII bytes to HandleControl and
 * HandlePrintable, which drive a state machine and write cells at a cursor; TakeResult finally
 * reads the cells up to the rightmost one written. The cell arrays live on between lines, so
 * touched_ records how far the next line has to clean them. Parser state does not carry over from
 * one line to the next.
 */
#include "framework/textview/LineDecoder.h"

#include <algorithm>

namespace framework {
namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kCancel = 24;
constexpr uint8_t kSubstitute = 26;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kDelete = 127;
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at `pos` and its code point, or 0 when the
// byte there does not start one (overlong forms, surrogates and values beyond U+10FFFF
// are malformed).
size_t DecodeUtf8(std::string_view text, size_t pos, char32_t& codePoint) {
  const auto lead = static_cast<uint8_t>(text[pos]);
  size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // C0 and C1 could only begin overlong forms, and F5 and above would lie beyond U+10FFFF, so none
  // of them counts as a lead byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<uint8_t>(text[pos + i]);
    if (!IsContinuation(byte)) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 2, then 2 * 64 + 2 = 130, then 130 * 64
    // + 44 = 8364, which is U+20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  // The minimum catches overlong forms: E0 80 80 has the right shape but yields 0, below 0x800.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  codePoint = value;
  return length;
}

// Each `;`-separated decimal parameter; an empty one is 0. Values too large to matter
// are clamped so that no parameter string can overflow.
template <typename Action>
void ForEachParameter(std::string_view parameters, Action action) {
  unsigned value = 0;
  for (char ch : parameters) {
    if (ch == ';') {
      action(value);
      value = 0;
    } else if (ch >= '0' && ch <= '9') {
      value = std::min(value * 10 + static_cast<unsigned>(ch - '0'), 100000u);
    }
  }
  // The last parameter has no `;` after it. An empty string therefore still gives one call with 0,
  // which makes ESC[m the same as ESC[0m.
  action(value);
}

}  // namespace

size_t DecodeBufferSize(size_t lineLength) { return std::max<size_t>(1024, 2 * lineLength); }

void CLineDecoder::StartLine(size_t bufferSize, uint8_t initialForeground) {
  // Two cells keep width_ at 1 or more, so that width_ - 1 cannot wrap around.
  bufferSize = std::max<size_t>(bufferSize, 2);
  if (text_.size() < bufferSize) {
    text_.resize(bufferSize, U' ');
    foreground_.resize(bufferSize, restingForeground_);
    background_.resize(bufferSize, 0);
  }
  // Cells rest at the line's initial foreground. Only the cells the previous line touched
  // need resetting, unless the resting colour itself changes.
  const size_t reset = initialForeground == restingForeground_ ? std::min(touched_, text_.size())
                                                               : text_.size();
  restingForeground_ = initialForeground;
  std::fill_n(text_.begin(), reset, U' ');
  std::fill_n(foreground_.begin(), reset, restingForeground_);
  std::fill_n(background_.begin(), reset, uint8_t{0});
  touched_ = 0;
  // The last cell never takes text. It stays free so that the cell just past a full line can still
  // be read and coloured.
  width_ = bufferSize - 1;
  cursor_ = 0;
  endColumn_ = 0;
  // Values 0 to 15 hold a colour and a bold flag: 12 is colour 4 with bold. CurrentForegroundCell
  // joins the two again.
  currentForeground_ = initialForeground & 7;
  bold_ = initialForeground >= 8;
  currentBackground_ = 0;
  state_ = State::Ground;
  deviceControl_ = false;
  escape_.clear();
}

uint8_t CLineDecoder::CurrentForegroundCell() const {
  return static_cast<uint8_t>((bold_ ? 8 : 0) + currentForeground_);
}

void CLineDecoder::PlaceCell(char32_t ch) {
  text_[cursor_] = ch;
  foreground_[cursor_] = CurrentForegroundCell();
  background_[cursor_] = currentBackground_;
  endColumn_ = std::max(endColumn_, cursor_ + 1);
  touched_ = std::max(touched_, cursor_ + 1);
  // In the last column the cursor stays put, so further characters overwrite that cell instead of
  // wrapping or running past the buffer.
  if (cursor_ + 1 < width_) ++cursor_;
}

// Called in every state: a backspace or tab inside an escape sequence moves the cursor and the
// sequence goes on. ESC, CAN and SUB abandon whatever sequence was open.
void CLineDecoder::HandleControl(uint8_t byte) {
  switch (byte) {
    case kBackspace:
      if (cursor_ > 0) --cursor_;
      break;
    case kTab:
      // Moves to the next multiple of 8, from column 3 to 8 and from 8 to 16. The cells passed
      // over are not written and keep what they hold.
      cursor_ = (cursor_ / 8 + 1) * 8;
      if (cursor_ >= width_) cursor_ = width_ - 1;
      break;
    case kEscape:
      state_ = State::Escape;
      deviceControl_ = false;
      escape_.assign(1, static_cast<char>(kEscape));
      break;
    case kCancel:
      state_ = State::Ground;
      break;
    case kSubstitute:
      PlaceCell(U'?');
      state_ = State::Ground;
      break;
    default:
      break;
  }
}

void CLineDecoder::HandlePrintable(uint8_t byte) {
  switch (state_) {
    case State::Ground:
      PlaceCell(byte);
      return;
    case State::Escape:
      if (byte == kDelete) return;
      escape_.push_back(static_cast<char>(byte));
      if (byte >= 0x20 && byte <= 0x2F) {
        state_ = State::EscapeIntermediate;
      } else if (byte == 'P') {
        // Device control strings share the parameter states with `[` sequences; the flag makes
        // FinishControlSequence go on to String, where their contents are dropped.
        deviceControl_ = true;
        state_ = State::CsiParameters;
      } else if (byte == '[') {
        state_ = State::CsiParameters;
      } else if (byte == ']' || byte == '^' || byte == '_') {
        state_ = State::String;
      } else {
        state_ = State::Ground;
      }
      return;
    case State::EscapeIntermediate:
      if (byte == kDelete) return;
      escape_.push_back(static_cast<char>(byte));
      if (byte < 0x20 || byte > 0x2F) state_ = State::Ground;
      return;
    case State::CsiParameters:
      if (byte == kDelete) return;
      escape_.push_back(static_cast<char>(byte));
      if (byte >= 0x20 && byte <= 0x2F) {
        state_ = State::CsiIntermediates;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        FinishControlSequence(byte);
      }
      return;
    case State::CsiIntermediates:
      // A parameter byte after an intermediate is out of order; it is ignored and the sequence
      // goes on.
      if (byte == kDelete || (byte >= 0x30 && byte <= 0x3F)) return;
      escape_.push_back(static_cast<char>(byte));
      if (byte >= 0x40 && byte <= 0x7E) FinishControlSequence(byte);
      return;
    case State::String:
      // Only ESC, CAN, SUB or the end of the line leaves this state. The usual end, ESC \, takes
      // two steps: ESC leads to Escape and the backslash from there to Ground.
      return;
  }
}

void CLineDecoder::FinishControlSequence(uint8_t finalByte) {
  if (deviceControl_) {
    state_ = State::String;
    return;
  }
  if (finalByte == 'm') SelectGraphicRendition();
  if (finalByte == 'K') EraseInLine();
  state_ = State::Ground;
}

// Parameters apply from left to right and unknown ones are ignored. ESC[1;31m sets bold and colour
// 1, so the cells that follow get foreground 8 + 1 = 9.
void CLineDecoder::SelectGraphicRendition() {
  // escape_ holds ESC [ parameters final; only the parameters matter.
  const std::string_view parameters(escape_.data() + 2, escape_.size() - 3);
  ForEachParameter(parameters, [this](unsigned n) {
    if (n == 0) {
      // 0 selects colour 7 on 0, whatever initial foreground the line had.
      currentForeground_ = 7, currentBackground_ = 0, bold_ = false;
    } else if (n == 1) {
      bold_ = true;
    } else if (n >= 30 && n <= 37) {
      currentForeground_ = static_cast<uint8_t>(n - 30);
    } else if (n >= 40 && n <= 47) {
      currentBackground_ = static_cast<uint8_t>(n - 40);
    }
  });
}

void CLineDecoder::EraseInLine() {
  // This runs only after ESC, `[` and a final byte were stored, so size() is at least 3 and the
  // subtraction cannot wrap.
  const std::string_view parameters(escape_.data() + 2, escape_.size() - 3);
  const size_t bufferEnd = width_ + 1;
  ForEachParameter(parameters, [this, bufferEnd](unsigned n) {
    size_t from = 0;
    size_t to = 0;
    if (n == 0) {
      from = cursor_, to = bufferEnd;
    } else if (n == 1) {
      from = 0, to = cursor_;
    } else if (n == 2) {
      from = 0, to = bufferEnd;
    } else {
      return;
    }
    // Only colours change; the characters and endColumn_ stay as they are.
    std::fill(foreground_.begin() + from, foreground_.begin() + to, CurrentForegroundCell());
    std::fill(background_.begin() + from, background_.begin() + to, currentBackground_);
    // An erase can colour cells beyond the text, and the next StartLine has to reset those too.
    touched_ = std::max(touched_, to);
  });
}

DecodedLine CLineDecoder::TakeResult() {
  DecodedLine result;
  result.text.assign(text_.begin(), text_.begin() + endColumn_);
  // The cell just past the text takes part: an erase there shows as a coloured tail.
  for (size_t cell = 0; cell <= endColumn_; ++cell) {
    // Cell 0 always opens a run, so even an empty line has one. With resting colour 7, an "a",
    // ESC[31m and a "b" give runs at 0, 1 and 2, the last being the resting cell after the text.
    if (cell == 0 || foreground_[cell] != foreground_[cell - 1] ||
        background_[cell] != background_[cell - 1]) {
      result.runs.push_back({static_cast<uint32_t>(cell), foreground_[cell], background_[cell]});
    }
  }
  return result;
}

DecodedLine CLineDecoder::Decode(std::string_view line, size_t bufferSize,
                                 uint8_t initialForeground,
                                 const std::vector<ForegroundChange>& changes) {
  StartLine(bufferSize, initialForeground);
  // The changes must be sorted by offset, since this iterator only moves forward. Offsets count
  // bytes of the line, not columns, and of several that are due at once the last one wins.
  auto nextChange = changes.begin();
  size_t pos = 0;
  while (pos < line.size()) {
    while (nextChange != changes.end() && nextChange->offset <= pos) {
      currentForeground_ = nextChange->foreground & 7;
      bold_ = nextChange->foreground >= 8;
      ++nextChange;
    }
    const auto byte = static_cast<uint8_t>(line[pos]);
    // A NUL is a control byte like the others: dropped, and the line goes on after it.
    if (byte < 0x20) {
      if (state_ == State::Ground) escape_.clear();
      HandleControl(byte);
      ++pos;
      continue;
    }
    if (byte < 0x80) {
      if (state_ == State::Ground) escape_.clear();
      HandlePrintable(byte);
      ++pos;
      continue;
    }
    char32_t codePoint = 0;
    const size_t length = DecodeUtf8(line, pos, codePoint);
    const bool c1Control = length != 0 && codePoint < 0xA0;
    // Characters beyond ASCII are only text in the ground state; inside an escape
    // sequence they are dropped like the control bytes they would be in 8 bits.
    if (state_ == State::Ground && !c1Control) PlaceCell(length != 0 ? codePoint : kReplacement);
    // A malformed byte is passed over alone, so decoding resumes at the very next one: C3 28 gives
    // U+FFFD and then "(".
    pos += length != 0 ? length : 1;
  }
  return TakeResult();
}

}  // namespace framework
