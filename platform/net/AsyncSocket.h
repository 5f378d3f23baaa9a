#pragma once
// A non-blocking socket whose readiness arrives as select-style notifications from the loop:
//  * read-ready fires once and is re-armed by the next Receive (out-of-band by the next
//    out-of-band Receive, accept-ready by the next Accept), so an unread socket never spins;
//  * write-ready fires after a connect, after an accept, after a change of the mask, and
//    after a send that could not take everything;
//  * connect completion is writability plus SO_ERROR;
//  * close fires once, when a read finds the end of the data (or the connection failed);
//  * every send uses MSG_NOSIGNAL, so a reset peer is an error and never a signal.
// Notifications never arrive from inside a call on the socket; the sink may close or destroy
// the socket from inside a notification.

#include "platform/net/Endpoint.h"
#include "platform/net/SocketEventBits.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

class FdWatch;

class SocketEventSink {
 public:
  // `event` is one of the socket_event bits; `error` is 0 or an errno value.
  virtual void OnSocketEvent(unsigned event, int error) = 0;

 protected:
  ~SocketEventSink() = default;
};

struct IoResult {
  int64_t bytes = 0;  // bytes moved; -1 on error
  int error = 0;      // errno when bytes is -1
};

enum class SocketKind { Stream, Datagram };

class AsyncSocket {
 public:
  explicit AsyncSocket(SocketEventSink& sink);
  ~AsyncSocket();
  AsyncSocket(const AsyncSocket&) = delete;
  AsyncSocket& operator=(const AsyncSocket&) = delete;

  // Each returns 0 or an errno value.
  int Open(int family, SocketKind kind, unsigned eventMask);
  int Bind(const Endpoint& local);
  int SetReuseAddress();
  int Listen(int backlog);
  // 0 when the connect completed or is under way: the connect notification follows.
  int Connect(const Endpoint& remote);
  // Takes one waiting connection into `connection` (which must be closed); it gets this
  // socket's mask.
  int Accept(AsyncSocket& connection, std::optional<Endpoint>* peer);

  IoResult Send(const void* data, int64_t length, bool outOfBand);
  IoResult Receive(void* buffer, int64_t length, bool outOfBand, bool peek);

  void SelectEvents(unsigned eventMask);
  void ShutDown();
  // Ends the sending direction only: the peer reads the end, and may still send.
  void ShutDownSending();
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  bool IsConnected() const { return state_ == State::Connected; }
  int Family() const { return family_; }
  SocketKind Kind() const { return kind_; }
  // Bound explicitly to an address or a port (such a socket cannot change its family).
  bool IsBound() const { return bound_; }
  std::optional<Endpoint> LocalEndpoint() const;
  std::optional<Endpoint> PeerEndpoint() const;

 private:
  enum class State { Closed, Open, Connecting, Connected, Listening };

  void Adopt(int fd, int family, SocketKind kind, unsigned eventMask);
  void MakeWatches();
  void ArmRead();
  void ArmForMask();
  void OnReadReady();
  void OnWriteReady();
  void OnExceptionReady();

  SocketEventSink& sink_;
  int fd_ = -1;
  int family_ = 0;
  SocketKind kind_ = SocketKind::Stream;
  State state_ = State::Closed;
  unsigned mask_ = 0;
  bool bound_ = false;
  bool endSeen_ = false;
  // A send could not take everything: the next writability is reported whatever the mask,
  // so that buffered bytes always drain.
  bool writeOwed_ = false;
  std::unique_ptr<FdWatch> readWatch_;
  std::unique_ptr<FdWatch> writeWatch_;
  std::unique_ptr<FdWatch> exceptWatch_;
};

}  // namespace platform
