#pragma once
// One finger query: connects to the site's server, sends the user (or nothing, for every
// user) followed by CR LF, and reads the answer to the server's close, line by line, into
// the output. Status changes go to the owner, who also frees the query when it is done.

#include "finger/query/FingerAddress.h"
#include "finger/query/ListingRouter.h"
#include "framework/net/ClientSocket.h"

#include <cstdint>
#include <optional>
#include <string>

namespace finger {

class CFingerSocket;

// Animation indices of the status reports.
enum class QueryAnimation : int {
  kConnecting = 1,
  kDisconnected = 3,
  kReceiving = 4,
  kError = 6,
  kConnected = 7,
};

class CFingerQueryOwner {
 public:
  virtual ~CFingerQueryOwner() = default;
  // The text is shown with the animation; nothing keeps the text shown so far.
  virtual void SetStatus(QueryAnimation animation, std::optional<std::string> text) = 0;
  // The query is over (server closed, error, answer cut). The owner frees the query
  // after the current notification has returned.
  virtual void QueryFinished(CFingerSocket& query) = 0;
};

class CFingerSocket : public CClientSocket {
 public:
  static constexpr int64_t kReceiveChunk = 1024;
  // A longer line is cut there; the rest of it is dropped.
  static constexpr size_t kMaxLineBytes = 4096;
  // Reading stops after this many bytes of one answer.
  static constexpr int64_t kMaxAnswerBytes = 4 * 1024 * 1024;

  // Clears the output, reports the connection attempt and makes the socket.
  CFingerSocket(CFingerQueryOwner& owner, CFingerOutput& output, FingerSite site);

  // Sets connecting, then connects (the name is resolved first).
  bool Connect(const std::string& host, uint16_t port) override;

  const FingerSite& Site() const { return site_; }
  // From the connection attempt to the server's close; Stop is offered meanwhile.
  bool Connecting() const { return connecting_; }
  bool ServerClosed() const { return closed_; }
  bool Finished() const { return finished_; }
  const CListingRouter& Listing() const { return listing_; }

 protected:
  void OnConnected() override;
  void OnReadable() override;
  void OnClosed() override;
  void OnSocketError(int code, SocketPhase phase) override;

 private:
  // Reads one chunk; false when nothing more will come now.
  bool ReadChunk();
  void ProcessChars(const char* data, int64_t length);
  void EndLine();
  void Finish(QueryAnimation animation);

  CFingerQueryOwner& owner_;
  CFingerOutput& output_;
  FingerSite site_;
  bool userGiven_;
  bool connecting_ = false;
  bool closed_ = false;
  bool finished_ = false;
  bool lineCut_ = false;
  bool toldLinesCut_ = false;
  int64_t received_ = 0;
  std::string line_;
  CListingRouter listing_;
};

}  // namespace finger
