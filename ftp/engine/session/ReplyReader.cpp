/*
 * Collects received bytes in a fixed buffer and hands each line to the handler with its code. The
 * caller reads into Space and then calls Commit, or lets Feed do both. Commit cuts the lines, and
 * Deliver works out each code from the digits and the multi-line state, which outlives single
 * reads.
 */
#include "ftp/engine/session/ReplyReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

std::span<char> CReplyReader::Space() { return {buffer_.data() + fill_, kCapacity - fill_}; }

void CReplyReader::Clear() {
  fill_ = 0;
  insideLongLine_ = false;
  multiLineCode_ = 0;
}

// Three digits are needed to reach 100, so "22x" reads as 22 and gives 0.
int CReplyReader::ReplyCode(std::string_view line) {
  const std::string_view head = line.substr(0, 3);
  size_t i = 0;
  while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
  bool negative = false;
  if (i < head.size() && (head[i] == '+' || head[i] == '-')) {
    negative = head[i] == '-';
    ++i;
  }
  int value = 0;
  bool anyDigit = false;
  for (; i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])); ++i) {
    value = value * 10 + (head[i] - '0');
    anyDigit = true;
  }
  if (!anyDigit || negative || value < 100 || value > 999) return 0;
  return value;
}

// After "220-Hello", the line "100 GB free" gives 0 and "220-more" gives 220; "220 Ready" also
// gives 220 and clears the state.
int CReplyReader::CodeInReply(int code, std::string_view line) {
  if (code == 0) return 0;
  const char separator = line.size() > 3 ? line[3] : '\n';
  if (multiLineCode_ == 0) {
    if (separator == '-') multiLineCode_ = code;
    return code;
  }
  if (code != multiLineCode_) return 0;
  if (separator == '-') return code;
  // The same code and a blank (or the line's end) close the reply; "220x" is only text.
  if (separator != ' ' && separator != '\r' && separator != '\n') return 0;
  multiLineCode_ = 0;
  return code;
}

bool CReplyReader::Deliver(std::string_view piece, const LineHandler& onLine) {
  // Later pieces of a long line may begin with digits by chance, so their code is not read.
  const int code = insideLongLine_ ? 0 : CodeInReply(ReplyCode(piece), piece);
  insideLongLine_ = piece.empty() || piece.back() != '\n';
  return onLine(code, piece);
}

bool CReplyReader::Commit(size_t count, const LineHandler& onLine) {
  fill_ = std::min(kCapacity, fill_ + count);
  buffer_[fill_] = '\0';
  size_t start = 0;
  while (start < fill_) {
    const char* begin = buffer_.data() + start;
    const void* newline = std::memchr(begin, '\n', fill_ - start);
    if (newline == nullptr) break;
    const size_t length = static_cast<size_t>(static_cast<const char*>(newline) - begin) + 1;
    if (!Deliver({begin, length}, onLine)) {
      Clear();
      return false;
    }
    start += length;
  }
  if (start == 0 && fill_ == kCapacity) {
    // A line longer than the buffer would stall the reader; pass it on as it stands.
    const bool more = Deliver({buffer_.data(), fill_}, onLine);
    // Only the fill is reset here: a full Clear would forget that the next bytes continue this
    // line.
    fill_ = 0;
    if (!more) Clear();
    return more;
  }
  // The unfinished line moves to the front; the ranges may overlap, hence memmove.
  std::memmove(buffer_.data(), buffer_.data() + start, fill_ - start);
  fill_ -= start;
  return true;
}

// Commit never leaves the buffer full, so every round has space for at least one byte and the loop
// ends.
bool CReplyReader::Feed(std::string_view bytes, const LineHandler& onLine) {
  while (!bytes.empty()) {
    const std::span<char> space = Space();
    const size_t n = std::min(space.size(), bytes.size());
    std::memcpy(space.data(), bytes.data(), n);
    bytes.remove_prefix(n);
    if (!Commit(n, onLine)) return false;
  }
  return true;
}
