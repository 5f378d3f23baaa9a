#pragma once
// Cuts the server's reply text into lines, each with its three-digit reply code. Inside a
// multi-line reply ("220-" up to "220 ") only lines that start with the reply's own code carry
// a code: a line of text that happens to start with other digits ("100 GB free") is text, so
// that it neither ends the reply nor passes for a reply of its own. The command's handler
// tells a final line from a continuation by the fourth character.

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

class CReplyReader {
 public:
  static constexpr size_t kCapacity = 1024;

  // Called once per line with the line as received, its end of line included. Returns
  // false when the command stopped running: the rest of the received text is dropped.
  using LineHandler = std::function<bool(int code, std::string_view line)>;

  // The free space behind the kept bytes, for the next read.
  std::span<char> Space();
  // Takes `count` bytes just read into Space() and hands on every complete line. A line
  // that fills the whole buffer without an end goes on in pieces; only the first piece
  // carries the line's code. Returns false when the handler stopped the reading.
  bool Commit(size_t count, const LineHandler& onLine);
  // Convenience for callers that have the bytes elsewhere: copies and commits them.
  bool Feed(std::string_view bytes, const LineHandler& onLine);

  size_t Kept() const { return fill_; }
  void Clear();

  // The reply code of a line: its first three characters read as a decimal number the way
  // the standard text-to-integer conversion does (leading blanks skipped, stopping at the
  // first non-digit); anything outside 100-999 is 0.
  static int ReplyCode(std::string_view line);

 private:
  bool Deliver(std::string_view piece, const LineHandler& onLine);
  // The code the handler sees for a line that starts with `code`, given the reply it is in.
  int CodeInReply(int code, std::string_view line);

  std::array<char, kCapacity + 1> buffer_{};
  size_t fill_ = 0;
  bool insideLongLine_ = false;  // the last piece handed on did not end its line
  int multiLineCode_ = 0;        // the code of the multi-line reply being read; 0 outside one
};
