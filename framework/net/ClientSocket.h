#pragma once
// CClientSocket: the one socket class of both programs. Every state change arrives as a
// notification on the loop's thread; a host name is resolved on a worker thread; sends are
// buffered so that a caller never sees a short write; every failure closes the socket and
// takes one path, OnSocketError (code, phase).
//
// Error codes are the suite's socket error numbers (framework/net/SocketErrors.h), the same
// numbers on every platform, so that texts and logs do not depend on the OS's errno values.

#include "framework/net/SendBuffer.h"
#include "platform/net/SocketEventBits.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class AsyncSocket;
class Endpoint;
class HostResolver;
class TlsChannel;
class TlsSession;
class TlsSessionCache;
struct LookupResult;
}  // namespace platform

// The step in which a socket error arose; the numbers select the error box's caption.
enum class SocketPhase : int { Connect = 0, Close = 1, Send = 2, Receive = 3, Accept = 4 };

enum class SocketType : int { Stream = 1, Datagram = 2 };

// Notification mask bits of Create and SelectEvents.
namespace SocketEvents = platform::socket_event;

// Flags of Send and Receive.
namespace SocketFlags {
// Send: the urgent (out-of-band) byte; Receive: read the urgent byte.
constexpr int kOutOfBand = 0x1;
// Receive: look at the data without consuming it.
constexpr int kPeek = 0x2;
// Send: bypass the send buffer with a plain direct send (alone, or with kOutOfBand).
constexpr int kDirect = 0x100;
}  // namespace SocketFlags

// Returned by Send for a failure; LastError() then tells which.
constexpr int64_t kSocketFailure = -1;

// An address in text form ("127.0.0.1", "::1") with its port.
struct SocketAddress {
  std::string address;
  uint16_t port = 0;
};

class CClientSocket {
 public:
  CClientSocket();
  virtual ~CClientSocket();
  CClientSocket(const CClientSocket&) = delete;
  CClientSocket& operator=(const CClientSocket&) = delete;

  // Takes the next waiting connection of this listening socket into `connection` (whatever
  // that socket had open is closed). The new socket gets this socket's notification mask (change it with
  // SelectEvents) and is told writable once. `peer` receives the caller's address.
  // Returns false on failure; LastError() tells why (nothing is reported).
  virtual bool Accept(CClientSocket& connection, SocketAddress* peer = nullptr);

  // Stops a running host lookup without waiting for it and closes the handle. No
  // notification of this socket arrives after Close, not even one already queued.
  virtual void Close();

  // Bytes read, or 0: nothing available, the peer closed (nothing reported; the close
  // notification follows), or an error (reported through the error path first).
  virtual int64_t Receive(void* buffer, int64_t length, int flags = 0);

  // flags 0: queues the bytes, tries to send them, returns `length`; kSocketFailure when the
  // buffer cannot grow (nothing queued). Other flags: one direct send (kDirect removed from
  // the flags); returns the bytes taken or kSocketFailure — would-block is kSocketFailure
  // with LastError() == kSocketErrorWouldBlock and a write notification follows.
  virtual int64_t Send(const void* data, int64_t length, int flags = 0);

 protected:
  // The six readiness notifications; `error` is 0 or a socket error number.
  virtual void OnReadNotification(int error);
  virtual void OnWriteNotification(int error);
  virtual void OnOutOfBandNotification(int error);
  virtual void OnAcceptNotification(int error);
  virtual void OnConnectNotification(int error);
  virtual void OnCloseNotification(int error);

 public:
  // Makes the platform socket, bound to `localAddress` (empty: any) and `port` (0: any),
  // asking for the notifications in `eventMask`. Returns false on failure and remembers the
  // error: the next Connect reports it in phase connect without touching the network.
  virtual bool Create(uint16_t port = 0, SocketType type = SocketType::Stream,
                      unsigned eventMask = SocketEvents::kAll,
                      const std::string& localAddress = {});

  // Connects to a host name or a numeric address. Always returns true: the outcome arrives
  // later from the loop, through OnConnected or the error path (phase connect), never
  // inside this call. A name is resolved on a worker thread first.
  virtual bool Connect(const std::string& host, uint16_t port);

  // Close, Create (0, stream, all notifications, any address), Connect (host, port).
  virtual void Reconnect(const std::string& host, uint16_t port);

  // From now on received data is read in chunks of up to 1024 bytes and handed to OnData.
  virtual void EnableDataMode();

  // Starts TLS as the client on this connected stream socket: from then on Send and Receive
  // carry plain bytes through the channel; TLS has no out-of-band data and no peeking, so
  // those flags go (an urgent byte is sent in line, Receive ignores kPeek and kOutOfBand).
  // `peerName` is what the certificate must match; `resume` (may be null) is a session of
  // another connection to resume; sessions the server gives go into `cache` (may be null). The outcome arrives from the loop: OnTlsReady, or OnTlsFailed with the
  // socket closed.
  void StartTls(const std::string& peerName, const platform::TlsSession* resume,
                std::shared_ptr<platform::TlsSessionCache> cache = nullptr);
  // The channel once StartTls ran (established or not); null on a plain socket.
  const platform::TlsChannel* Tls() const { return tls_.get(); }

 protected:
  // Hooks for derived classes; all run on the loop's thread.
  virtual void OnPreConnect() {}
  virtual void OnConnected() {}
  virtual void OnClosed() {}
  virtual void OnReadable() {}
  // Writable with nothing left in the send buffer: the caller may send more.
  virtual void OnSendComplete() {}
  // A listening socket has a connection waiting: call Accept.
  virtual void OnAccepted() {}
  // The TLS handshake finished; the certificate is for the caller to judge.
  virtual void OnTlsReady() {}
  // The TLS handshake failed; the socket is closed. `reason` is for the log.
  virtual void OnTlsFailed(const std::string& reason) { (void)reason; }
  // Called once per failure, after the socket was closed.
  virtual void OnSocketError(int code, SocketPhase phase) { (void)code; (void)phase; }
  // One chunk of received data in data mode; return 0 to stop delivery until the next
  // read notification.
  virtual int OnData(const char* data, int64_t length) { (void)data; (void)length; return 1; }

 public:
  // Tells the user about an error: a message box, or for a connect error on a stream socket
  // the connection-retry dialog. Returns 1 when the error was only shown, 0 when the user
  // chose Retry and a reconnect to the same host and port was started.
  int ShowSocketError(int code, SocketPhase phase);

  // Listening for an active-mode data connection: Create bound to an address with port 0,
  // SetReuseAddress, Listen, then LocalAddress() gives the port; OnAccepted, Accept.
  bool Listen(int backlog = 1);
  bool SetReuseAddress();
  // Changes the notification mask of an open socket.
  bool SelectEvents(unsigned eventMask);
  // Shuts the connection down in both directions (the handle stays open until Close).
  void ShutDown();
  // Ends what this side sends (over TLS with the close alert) and keeps reading, so that the
  // peer's last bytes are not answered with a reset; the close notification follows.
  void FinishSending();

  std::optional<SocketAddress> LocalAddress() const;
  std::optional<SocketAddress> PeerAddress() const;

  bool IsOpen() const;
  // The socket error number of the last failed Create, direct Send, Accept or Listen.
  int LastError() const { return lastError_; }
  const std::string& Host() const { return host_; }
  uint16_t Port() const { return port_; }
  int64_t PendingSendBytes() const { return sendBuffer_.Pending(); }

  // Tests replace the host resolver of later lookups; null restores the system one.
  static void SetResolverForTesting(std::shared_ptr<platform::HostResolver> resolver);

 private:
  class Events;
  friend class Events;

  void StartConnect(const platform::Endpoint& remote);
  void OnLookupDone(const platform::LookupResult& result);
  void PostConnectNotification(int error);
  void ReportError(int code, SocketPhase phase);
  void Flush();
  void DeliverChunks();
  void ContinueHandshake();
  bool InHandshake() const;
  // Decrypted bytes wait inside the channel where no readiness shows them: read them soon.
  void PostBufferedRead();
  int64_t SendNow(const void* data, int64_t length, bool outOfBand, int* error);

  std::unique_ptr<Events> events_;
  std::unique_ptr<platform::AsyncSocket> socket_;
  std::unique_ptr<platform::TlsChannel> tls_;
  bool bufferedReadPosted_ = false;
  // The TLS peer ended its stream (close alert, or the end of the connection): its close
  // is reported from here, and the later end of the connection is not reported again.
  bool tlsEndReported_ = false;
  // Dropped with the object: posted calls that outlive it see it gone.
  std::shared_ptr<int> alive_;
  // Bumped by Connect and Close: a lookup result or a posted notification of an older
  // generation is dropped.
  uint64_t generation_ = 0;
  CSendBuffer sendBuffer_;
  bool delivering_ = false;
  bool dataMode_ = false;
  bool closing_ = false;
  std::string host_;
  uint16_t port_ = 0;
  unsigned eventMask_ = 0;
  int creationError_ = 0;
  int lastError_ = 0;
  bool datagram_ = false;
};
