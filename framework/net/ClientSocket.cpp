/*
 * Drives an asynchronous socket, with TLS on top when asked, and turns the loop's notifications
 * into calls such as OnConnected, OnData and OnSocketError. Create opens the socket, Connect
 * resolves the host and starts the connection, and the outcome arrives later. Unflagged sends are
 * queued in sendBuffer_ and drained by Flush on write notifications. During a TLS handshake, those
 * notifications advance the handshake instead. Posted calls and lookup results check alive_ and
 * generation_ first, so one meant for a destroyed object or an earlier connection is dropped.
 */
#include "framework/net/ClientSocket.h"

#include "framework/net/SocketErrorPrompter.h"
#include "framework/net/SocketErrors.h"
#include "platform/loop/MessageLoop.h"
#include "platform/net/AsyncSocket.h"
#include "platform/net/HostLookup.h"
#include "platform/tls/TlsChannel.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>

namespace {

std::shared_ptr<platform::HostResolver>& ResolverOverride() {
  static std::shared_ptr<platform::HostResolver> resolver;
  return resolver;
}

// An empty override means the system's resolver is used.
std::shared_ptr<platform::HostResolver> Resolver() {
  auto& custom = ResolverOverride();
  return custom ? custom : platform::SystemHostResolver();
}

platform::SocketKind KindOf(bool datagram) {
  return datagram ? platform::SocketKind::Datagram : platform::SocketKind::Stream;
}

// Data mode hands chunks of this size to OnData, all sockets through one buffer.
constexpr int64_t kChunkSize = 1024;
// The next delivery overwrites these bytes, on whichever socket it happens, so a receiver that
// needs them later must copy them.
char g_chunk[kChunkSize];

// Chunk delivery returns to the loop after this long, so that the user interface stays
// responsive while data streams in; the read notification brings it back.
constexpr auto kDeliveryBudget = std::chrono::milliseconds(5);

}  // namespace

// Turns the platform's notifications into this class's, with socket error numbers, and
// carries a TLS channel's records over the platform socket.
class CClientSocket::Events final : public platform::SocketEventSink, public platform::TlsTransport {
 public:
  explicit Events(CClientSocket& owner) : owner_(owner) {}

  // Both transport calls go to the platform socket directly. The owner's Receive and Send would
  // lead back into the TLS channel that is calling.
  platform::IoResult TransportReceive(void* buffer, int64_t length) override {
    return owner_.socket_->Receive(buffer, length, false, false);
  }
  platform::IoResult TransportSend(const void* data, int64_t length) override {
    return owner_.socket_->Send(data, length, false);
  }

  void OnSocketEvent(unsigned event, int error) override {
    const int code = error ? SocketErrorFromErrno(error) : 0;
    switch (event) {
      case platform::socket_event::kRead: owner_.OnReadNotification(code); break;
      case platform::socket_event::kWrite: owner_.OnWriteNotification(code); break;
      case platform::socket_event::kOutOfBand: owner_.OnOutOfBandNotification(code); break;
      case platform::socket_event::kAccept: owner_.OnAcceptNotification(code); break;
      case platform::socket_event::kConnect: owner_.OnConnectNotification(code); break;
      case platform::socket_event::kClose: owner_.OnCloseNotification(code); break;
      default: break;
    }
  }

 private:
  CClientSocket& owner_;
};

CClientSocket::CClientSocket()
    : events_(std::make_unique<Events>(*this)),
      socket_(std::make_unique<platform::AsyncSocket>(*events_)),
      alive_(std::make_shared<int>(0)) {}

CClientSocket::~CClientSocket() {
  // A lookup still running is left to finish on its own; its result finds this object gone.
  alive_.reset();
  // The socket goes while the rest of the object still exists, since its events call into this
  // object.
  socket_.reset();
}

void CClientSocket::SetResolverForTesting(std::shared_ptr<platform::HostResolver> resolver) {
  ResolverOverride() = std::move(resolver);
}

// A failure is both returned and kept in creationError_, so a caller may ignore the result and let
// Connect report it. With no local address and port 0 the socket stays unbound, which lets
// StartConnect change its address family.
bool CClientSocket::Create(uint16_t port, SocketType type, unsigned eventMask,
                           const std::string& localAddress) {
  datagram_ = type == SocketType::Datagram;
  eventMask_ = eventMask;
  creationError_ = 0;
  sendBuffer_.Clear();
  auto fail = [this](int code) {
    socket_->Close();
    creationError_ = lastError_ = code;
    return false;
  };
  std::optional<platform::Endpoint> local;
  if (!localAddress.empty()) {
    local = platform::Endpoint::FromNumeric(localAddress, port);
    if (!local) return fail(kSocketErrorInvalidArgument);
  } else if (port != 0) {
    // A port without an address is bound on all IPv4 interfaces.
    local = platform::Endpoint::FromNumeric("0.0.0.0", port);
  }
  if (const int error = socket_->Open(local ? local->Family() : AF_INET, KindOf(datagram_), eventMask))
    return fail(SocketErrorFromErrno(error));
  if (local) {
    if (const int error = socket_->Bind(*local)) return fail(SocketErrorFromErrno(error));
  }
  return true;
}

// The result is true on each path; failures, even those known at once, arrive later through
// OnConnectNotification, so callers handle them in one place.
bool CClientSocket::Connect(const std::string& host, uint16_t port) {
  // The new number makes lookups and posted calls of an earlier attempt stale. The two flags must
  // be cleared as well, or DeliverChunks would return without reading.
  ++generation_;
  delivering_ = false;
  closing_ = false;
  host_ = host;
  port_ = port;
  OnPreConnect();
  if (creationError_ != 0) {
    PostConnectNotification(creationError_);
    return true;
  }
  if (!socket_->IsOpen()) {
    PostConnectNotification(kSocketErrorNotSocket);
    return true;
  }
  if (auto numeric = platform::Endpoint::FromNumeric(host, port)) {
    StartConnect(*numeric);
    return true;
  }
  std::weak_ptr<int> alive = alive_;
  const uint64_t generation = generation_;
  const bool started = platform::StartHostLookup(
      Resolver(), host, [this, alive, generation](platform::LookupResult result) {
        // alive has to be tested first, because generation_ belongs to an object that may be gone.
        if (alive.expired() || generation != generation_) return;
        OnLookupDone(result);
      });
  if (!started) PostConnectNotification(kSocketErrorProcessLimit);
  return true;
}

void CClientSocket::OnLookupDone(const platform::LookupResult& result) {
  if (result.gaiError != 0) {
    OnConnectNotification(SocketErrorFromLookup(result.gaiError, result.systemError));
    return;
  }
  // Only the first address is tried, so a lookup without an error must bring at least one. The
  // port was not part of the lookup and is added here.
  platform::Endpoint remote = result.addresses.front();
  remote.SetPort(port_);
  StartConnect(remote);
}

void CClientSocket::StartConnect(const platform::Endpoint& remote) {
  if (socket_->Family() != remote.Family()) {
    // An unbound socket takes the family of the address it connects to.
    if (socket_->IsBound()) {
      PostConnectNotification(kSocketErrorAddressFamily);
      return;
    }
    // Create opens an unbound socket as IPv4. For an IPv6 target it is opened again here, with the
    // same kind and event mask.
    if (const int error = socket_->Open(remote.Family(), KindOf(datagram_), eventMask_)) {
      PostConnectNotification(SocketErrorFromErrno(error));
      return;
    }
  }
  if (const int error = socket_->Connect(remote)) PostConnectNotification(SocketErrorFromErrno(error));
}

// Posting lets Connect return to its caller before the error handler runs, which may close or
// destroy this object.
void CClientSocket::PostConnectNotification(int error) {
  std::weak_ptr<int> alive = alive_;
  const uint64_t generation = generation_;
  platform::PostCall([this, alive, generation, error] {
    if (alive.expired() || generation != generation_) return;
    OnConnectNotification(error);
  });
}

void CClientSocket::Reconnect(const std::string& host, uint16_t port) {
  const std::string target = host;
  Close();
  // The result needs no check: Connect finds a failure in creationError_ and reports it. TLS is
  // not carried over, since Close has dropped the channel.
  Create(0, SocketType::Stream, SocketEvents::kAll, {});
  Connect(target, port);
}

void CClientSocket::EnableDataMode() { dataMode_ = true; }

// Drops unsent bytes and makes no callback itself. closing_ ends a DeliverChunks loop that may be
// further up the stack, and the new generation cancels calls already posted.
void CClientSocket::Close() {
  closing_ = true;
  ++generation_;
  sendBuffer_.Clear();
  socket_->Close();
  tls_.reset();
  bufferedReadPosted_ = false;
  tlsEndReported_ = false;
}

void CClientSocket::StartTls(const std::string& peerName, const platform::TlsSession* resume,
                             std::shared_ptr<platform::TlsSessionCache> cache) {
  // From here InHandshake() is true, so bytes passed to Send without flags are queued until the
  // handshake is done. The first step is posted, so the caller finishes its own work before any
  // TLS callback runs.
  tls_ = std::make_unique<platform::TlsChannel>(*events_, peerName, resume, std::move(cache));
  std::weak_ptr<int> alive = alive_;
  const uint64_t generation = generation_;
  platform::PostCall([this, alive, generation] {
    if (alive.expired() || generation != generation_ || !tls_) return;
    ContinueHandshake();
  });
}

bool CClientSocket::InHandshake() const { return tls_ && !tls_->IsEstablished(); }

void CClientSocket::ContinueHandshake() {
  switch (tls_->Handshake()) {
    case platform::TlsChannel::Step::Done: {
      // OnTlsReady and Flush both run callbacks that may close or destroy this object, hence the
      // checks after each.
      std::weak_ptr<int> alive = alive_;
      OnTlsReady();
      if (alive.expired() || !tls_) return;
      // Bytes queued meanwhile go out now; with nothing queued the sender hears it may send.
      if (socket_->IsConnected()) Flush();
      if (alive.expired()) return;
      if (tls_ && tls_->HasBufferedData()) PostBufferedRead();
      return;
    }
    case platform::TlsChannel::Step::WantRead:
    case platform::TlsChannel::Step::WantWrite:
      // The transport's receive re-armed the read notification; a blocked send owes a
      // write notification: either brings the handshake back here.
      return;
    case platform::TlsChannel::Step::Failed: {
      // The text is copied first because Close destroys the channel that holds it.
      const std::string reason = tls_->LastError();
      Close();
      OnTlsFailed(reason);
      return;
    }
  }
}

// Bytes the channel has already taken from the socket raise no further read notification, so a
// posted call stands in for one. The flag keeps a single call under way.
void CClientSocket::PostBufferedRead() {
  if (bufferedReadPosted_) return;
  bufferedReadPosted_ = true;
  std::weak_ptr<int> alive = alive_;
  const uint64_t generation = generation_;
  platform::PostCall([this, alive, generation] {
    if (alive.expired() || generation != generation_) return;
    // Cleared before the read, so that Receive can post the next call if bytes remain.
    bufferedReadPosted_ = false;
    if (tls_ && tls_->HasBufferedData()) OnReadNotification(0);
  });
}

// Returns the number of bytes taken, or -1 with an errno value in error when none were.
int64_t CClientSocket::SendNow(const void* data, int64_t length, bool outOfBand, int* error) {
  *error = 0;
  if (!tls_) {
    const auto result = socket_->Send(data, length, outOfBand);
    *error = result.error;
    return result.bytes;
  }
  // The channel takes one record per write. A short send must keep meaning "the socket is
  // full, a write notification follows", so records go out until the socket would block.
  const char* bytes = static_cast<const char*>(data);
  int64_t taken = 0;
  // With records of 16384 bytes, a send of 40000 that blocks at the third write returns 32768, and
  // the caller keeps the other 7232.
  while (taken < length) {
    const auto result = tls_->Write(bytes + taken, length - taken);
    if (result.bytes <= 0) {
      if (taken > 0 && result.error == EAGAIN) break;
      *error = result.error;
      return taken > 0 ? taken : -1;
    }
    taken += result.bytes;
  }
  return taken;
}

// A result of 0 means no bytes for now, whatever the cause: nothing has arrived, the stream has
// ended or an error occurred. The end is reported by OnClosed and an error by OnSocketError, which
// may destroy this object before the call returns. The flags apply to a socket without TLS.
int64_t CClientSocket::Receive(void* buffer, int64_t length, int flags) {
  if (!socket_->IsOpen()) return 0;
  if (tls_) {
    if (!tls_->IsEstablished()) return 0;
    const auto result = tls_->Read(buffer, length);
    if (result.bytes > 0 && tls_->HasBufferedData()) PostBufferedRead();
    // The flag makes OnCloseNotification ignore the socket's own close later on, so the end is
    // reported once. OnClosed is posted so that the reader gets its 0 first.
    if (result.bytes == 0 && !tlsEndReported_) {
      // Servers such as vsftpd keep the connection open after their close alert until the
      // client answers it: the alert is the end of the data, and is reported as the close.
      tlsEndReported_ = true;
      tls_->Shutdown();
      std::weak_ptr<int> alive = alive_;
      const uint64_t generation = generation_;
      platform::PostCall([this, alive, generation] {
        if (alive.expired() || generation != generation_) return;
        closing_ = true;
        OnClosed();
      });
    }
    if (result.bytes >= 0) return result.bytes;
    if (result.error == EAGAIN) return 0;
    ReportError(result.error == EPROTO ? kSocketErrorConnectionAborted : SocketErrorFromErrno(result.error),
                SocketPhase::Receive);
    return 0;
  }
  const auto result = socket_->Receive(buffer, length, flags & SocketFlags::kOutOfBand,
                                       flags & SocketFlags::kPeek);
  if (result.bytes >= 0) return result.bytes;
  const int code = SocketErrorFromErrno(result.error);
  if (code != kSocketErrorWouldBlock && code != kSocketErrorInterrupted)
    ReportError(code, SocketPhase::Receive);
  return 0;
}

// With any flag set, the bytes go straight to the socket and the result may be short. Without
// flags they are queued and the full length is returned, though they may leave later; a failure
// then reaches OnSocketError. A refused call only sets lastError_ and leaves the socket open.
int64_t CClientSocket::Send(const void* data, int64_t length, int flags) {
  if (!socket_->IsOpen()) {
    lastError_ = kSocketErrorNotConnected;
    return kSocketFailure;
  }
  if (flags != 0) {
    if (InHandshake()) {
      lastError_ = kSocketErrorWouldBlock;
      return kSocketFailure;
    }
    int error = 0;
    // kDirect has done its work by choosing this path; of the flags, only the out-of-band one
    // reaches the socket.
    const int64_t sent = SendNow(data, length, (flags & ~SocketFlags::kDirect) & SocketFlags::kOutOfBand, &error);
    if (sent >= 0) return sent;
    lastError_ = error == EAGAIN ? kSocketErrorWouldBlock
                 : error == EPROTO ? kSocketErrorConnectionAborted
                                   : SocketErrorFromErrno(error);
    return kSocketFailure;
  }
  if (length <= 0) return 0;
  if (!sendBuffer_.Append(data, length)) {
    lastError_ = kSocketErrorNoBufferSpace;
    return kSocketFailure;
  }
  // Before the connection is up the bytes wait; the connect completion sends them.
  if (socket_->IsConnected()) Flush();
  return length;
}

// An empty buffer means the sender may supply more, so OnSendComplete is called. A send that
// empties the buffer does not call it at once; the next write notification does. If 6000 of 10000
// queued bytes go out, 4000 stay for that notification.
void CClientSocket::Flush() {
  // Bytes queued during the TLS handshake wait for its end.
  if (InHandshake()) return;
  if (sendBuffer_.Pending() == 0) {
    OnSendComplete();
    return;
  }
  int error = 0;
  const int64_t sent = SendNow(sendBuffer_.PendingData(), sendBuffer_.Pending(), false, &error);
  if (sent < 0) {
    const int code = error == EPROTO ? kSocketErrorConnectionAborted : SocketErrorFromErrno(error);
    if (code != kSocketErrorWouldBlock && code != kSocketErrorInterrupted) ReportError(code, SocketPhase::Send);
    return;
  }
  // What is left goes out at the next write notification.
  sendBuffer_.Consume(sent);
}

// Close comes first, so the handler finds a closed socket and may reconnect at once. The handler
// may also destroy this object, so no member is touched after it.
void CClientSocket::ReportError(int code, SocketPhase phase) {
  if (code == 0) return;
  Close();
  OnSocketError(code, phase);
}

void CClientSocket::OnReadNotification(int error) {
  if (error) {
    ReportError(error, SocketPhase::Receive);
  } else if (InHandshake()) {
    ContinueHandshake();
  } else if (dataMode_) {
    DeliverChunks();
  } else {
    OnReadable();
  }
}

void CClientSocket::OnWriteNotification(int error) {
  if (error) {
    ReportError(error, SocketPhase::Send);
  } else if (InHandshake()) {
    ContinueHandshake();
  } else {
    Flush();
  }
}

void CClientSocket::OnOutOfBandNotification(int) {}

void CClientSocket::OnAcceptNotification(int error) {
  if (error) {
    ReportError(error, SocketPhase::Accept);
  } else {
    OnAccepted();
  }
}

// Bytes queued before the connection was up go out after OnConnected. If that call started TLS,
// Flush holds them back until the handshake ends.
void CClientSocket::OnConnectNotification(int error) {
  if (error) {
    ReportError(error, SocketPhase::Connect);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  OnConnected();
  if (alive.expired()) return;
  // Testing for pending bytes avoids an OnSendComplete here when nothing was queued.
  if (socket_->IsConnected() && sendBuffer_.Pending() > 0) Flush();
}

void CClientSocket::OnCloseNotification(int error) {
  if (tlsEndReported_) return;
  closing_ = true;
  // A close in mid-handshake counts as a TLS failure even without a socket error, so it does not
  // look like a normal end.
  if (InHandshake()) {
    Close();
    OnTlsFailed(error ? SocketErrorText(error) : "the server closed the connection during the TLS handshake");
    return;
  }
  if (error) {
    ReportError(error, SocketPhase::Close);
  } else {
    OnClosed();
  }
}

// Reads until nothing is left, OnData returns 0, the socket closes or the time is up. 3000 waiting
// bytes can arrive as 1024, 1024 and 952, after which Receive returns 0.
void CClientSocket::DeliverChunks() {
  if (closing_ || !socket_->IsOpen() || delivering_) return;
  std::weak_ptr<int> alive = alive_;
  const auto deadline = std::chrono::steady_clock::now() + kDeliveryBudget;
  for (;;) {
    const int64_t got = Receive(g_chunk, kChunkSize, 0);
    if (alive.expired() || got == 0) return;
    // If OnData runs a message loop, a read notification arriving there finds this set and
    // returns, so chunks are not delivered out of order.
    delivering_ = true;
    const int more = OnData(g_chunk, got);
    if (alive.expired()) return;
    delivering_ = false;
    if (closing_ || !socket_->IsOpen() || more == 0) return;
    // The time is checked after a chunk has been delivered, so a slow receiver still makes
    // progress on each call.
    if (std::chrono::steady_clock::now() >= deadline) return;
  }
}

bool CClientSocket::Accept(CClientSocket& connection, SocketAddress* peer) {
  std::optional<platform::Endpoint> from;
  // Calls posted for an earlier use of this object become stale, and the lines below clear the
  // rest of its former state.
  ++connection.generation_;
  if (const int error = socket_->Accept(*connection.socket_, &from)) {
    lastError_ = SocketErrorFromErrno(error);
    return false;
  }
  connection.tls_.reset();
  connection.eventMask_ = eventMask_;
  connection.datagram_ = false;
  connection.creationError_ = 0;
  connection.closing_ = false;
  connection.sendBuffer_.Clear();
  if (peer && from) {
    peer->address = from->AddressText();
    peer->port = from->Port();
  }
  return true;
}

bool CClientSocket::Listen(int backlog) {
  if (const int error = socket_->Listen(backlog)) {
    lastError_ = SocketErrorFromErrno(error);
    return false;
  }
  return true;
}

bool CClientSocket::SetReuseAddress() {
  if (const int error = socket_->SetReuseAddress()) {
    lastError_ = SocketErrorFromErrno(error);
    return false;
  }
  return true;
}

bool CClientSocket::SelectEvents(unsigned eventMask) {
  if (!socket_->IsOpen()) return false;
  // Remembered because StartConnect may have to open the socket again with the same mask.
  eventMask_ = eventMask;
  socket_->SelectEvents(eventMask);
  return true;
}

void CClientSocket::FinishSending() {
  // The close alert is itself sent data, so it has to go before the sending side is shut.
  if (tls_ && tls_->IsEstablished()) tls_->Shutdown();
  socket_->ShutDownSending();
}

void CClientSocket::ShutDown() {
  if (tls_ && tls_->IsEstablished()) {
    // A TLS server sends session tickets nobody reads during an upload; a socket closed with
    // unread bytes is reset, and the server loses what it had not read yet.
    char unread[4096];
    // Takes what is ready and stops when a read brings nothing, whether blocked, ended or failed.
    while (tls_->Read(unread, sizeof unread).bytes > 0) {
    }
    // The close alert tells the peer that nothing was cut off.
    tls_->Shutdown();
  }
  socket_->ShutDown();
}

std::optional<SocketAddress> CClientSocket::LocalAddress() const {
  const auto local = socket_->LocalEndpoint();
  if (!local) return std::nullopt;
  return SocketAddress{local->AddressText(), local->Port()};
}

std::optional<SocketAddress> CClientSocket::PeerAddress() const {
  const auto peer = socket_->PeerEndpoint();
  if (!peer) return std::nullopt;
  return SocketAddress{peer->AddressText(), peer->Port()};
}

bool CClientSocket::IsOpen() const { return socket_->IsOpen(); }

// Returns 0 when the user chose to retry and a new attempt has begun, and 1 otherwise, also when
// there is no prompter to ask.
int CClientSocket::ShowSocketError(int code, SocketPhase phase) {
  CSocketErrorPrompter* prompter = CurrentSocketErrorPrompter();
  if (!prompter) return 1;
  std::string text = SocketErrorText(code);
  // Which server it was: the user may have several sessions, or a typo in the address.
  if (!host_.empty()) text += "\n\nHost: " + host_ + ", port " + std::to_string(port_);
  // Only a failed stream connection can be retried; other errors are just shown.
  if (phase != SocketPhase::Connect || datagram_) {
    prompter->ShowError(SocketErrorCaption(int(phase)), text);
    return 1;
  }
  // Copied before the question is asked, so the retry goes to the server that failed even if host_
  // changes meanwhile.
  const std::string host = host_;
  const uint16_t port = port_;
  if (prompter->AskRetry(SocketErrorCaption(int(SocketPhase::Connect)), text, host) != RetryChoice::Retry)
    return 1;
  Reconnect(host, port);
  return 0;
}
