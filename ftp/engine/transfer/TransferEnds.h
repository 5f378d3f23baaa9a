#pragma once
// What a transfer command reads from and writes to on the local side: the local file with
// the line-end conversion of an ASCII transfer in front of it. Memory stays one block,
// whatever the size of the file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ftp/engine/transfer/AsciiLineEnds.h"
#include "ftp/engine/transfer/LocalFiles.h"

namespace transfer {

// Bytes moved per read or write on the data connection and the local file.
inline constexpr size_t kTransferBlockSize = 256 * 1024;

// The receiving end of a retrieve.
class CRetrieveTarget {
 public:
  bool Open(const std::string& targetPath, bool ascii);
  // Received bytes, as they came off the wire.
  bool Write(const char* data, size_t length);
  // The file arrived whole: put it in place of the target.
  bool Complete();
  // The file did not arrive whole: the target stays as it was.
  void Abandon();

  // Binary retrieves that may be resumed: the partial file beside the target (LocalFiles.h).
  bool OpenResumable(const std::string& targetPath, int64_t* existing) {
    ascii_ = false;
    return sink_.OpenPartial(targetPath, existing);
  }
  bool Restart() { return sink_.Restart(); }
  // The transfer broke off: what arrived stays in the partial file.
  void KeepPartial() { sink_.Keep(); }
  int64_t Written() const { return sink_.Written(); }

  bool IsOpen() const { return sink_.IsOpen(); }
  const std::string& ErrorText() const { return sink_.ErrorText(); }

 private:
  CLocalFileSink sink_;
  bool ascii_ = false;
  CAsciiDecoder decoder_;
  std::string converted_;
};

// The sending end of a store. The next bytes for the wire wait in one block; a send that
// takes only part of them leaves the rest for the next time the socket can take more.
class CSendSource {
 public:
  bool Open(const std::string& path, bool ascii);
  void Close();

  // The bytes to send next; refills the block from the file when it was all sent. Empty
  // at the end of the file, and on a read error (`Failed` then tells).
  std::string_view Pending();
  // `count` bytes of `Pending` were taken by the socket.
  void Consumed(size_t count);

  bool IsOpen() const { return file_.IsOpen(); }
  bool Failed() const { return failed_; }
  int64_t FileSize() const { return file_.Size(); }
  const std::string& ErrorText() const { return file_.ErrorText(); }

 private:
  CLocalFileSource file_;
  bool ascii_ = false;
  bool failed_ = false;
  CAsciiEncoder encoder_;
  std::string raw_;
  std::string block_;          // converted bytes of an ASCII transfer
  std::string_view current_;  // the block being sent, in raw_ or block_
  size_t sent_ = 0;
};

}  // namespace transfer
