/*
 * Converts line ends in one pass, copying whole runs between the bytes memchr finds; each
 * converter carries one flag between blocks, so a stream's blocks must go through the same object
 * in order.
 */
#include "ftp/engine/transfer/AsciiLineEnds.h"

#include <cstring>

namespace transfer {

void CAsciiDecoder::Decode(const char* data, size_t length, std::string& out) {
  if (length == 0) return;
  const char* p = data;
  const char* end = data + length;
  if (heldCr_) {
    heldCr_ = false;
    if (*p != '\n') out.push_back('\r');
  }
  while (p < end) {
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
    if (cr == nullptr) {
      out.append(p, end);
      return;
    }
    out.append(p, cr);
    if (cr + 1 == end) {
      heldCr_ = true;
      return;
    }
    // A CR is dropped only before LF, and that LF is copied with the next run: "a\r\r\nb" gives
    // "a\r\nb".
    if (cr[1] != '\n') out.push_back('\r');
    p = cr + 1;
  }
}

void CAsciiDecoder::Finish(std::string& out) {
  if (heldCr_) out.push_back('\r');
  heldCr_ = false;
}

void CAsciiEncoder::Encode(const char* data, size_t length, std::string& out) {
  const char* p = data;
  const char* end = data + length;
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (lf == nullptr) {
      out.append(p, end);
      lastWasCr_ = end[-1] == '\r';
      return;
    }
    out.append(p, lf);
    // An LF that opens the block has its predecessor in the block before, where lf[-1] can't
    // reach.
    bool precededByCr = lf > data ? lf[-1] == '\r' : lastWasCr_;
    if (!precededByCr) out.push_back('\r');
    out.push_back('\n');
    p = lf + 1;
  }
  lastWasCr_ = false;  // the block ended with its LF
}

}  // namespace transfer
