#pragma once
// Line ends of ASCII transfers: CR LF on the wire, LF in local files. Both converters
// keep state between blocks, so a CR LF pair split across two reads (or a CR that ends
// the local block before an LF) is converted exactly as if it had arrived in one piece.

#include <cstddef>
#include <string>

namespace transfer {

// Wire to local: every CR LF becomes LF; a CR not followed by LF is kept.
class CAsciiDecoder {
 public:
  // Appends the converted bytes of `data` to `out`. A CR at the very end of `data` is held
  // back until the next block (or Finish) shows what follows it.
  void Decode(const char* data, size_t length, std::string& out);
  // The end of the stream: a held-back CR is a CR of the file.
  void Finish(std::string& out);

 private:
  bool heldCr_ = false;
};

// Local to wire: every LF that is not already preceded by a CR becomes CR LF, so a local
// file that already has CR LF line ends goes out unchanged.
class CAsciiEncoder {
 public:
  void Encode(const char* data, size_t length, std::string& out);

 private:
  bool lastWasCr_ = false;
};

}  // namespace transfer
