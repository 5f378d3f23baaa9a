/*
 * Turns a non-blocking socket into events that a sink receives from the program's loop. Three
 * watches cover reading, writing and exceptions; a handler switches its watch off before it
 * reports, and the matching call, such as Receive, Accept or a Send that falls short, switches it
 * on again. The state, the event mask and the flags endSeen_ and writeOwed_ decide which watches
 * run. Open or Adopt comes first, and handlers touch no member after calling the sink, which may
 * close the socket.
 */
#include "platform/net/AsyncSocket.h"

#include "platform/loop/MessageLoop.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

using namespace socket_event;

// EINTR counts too: like a full or empty queue, it means the call can simply be tried again.
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

AsyncSocket::AsyncSocket(SocketEventSink& sink) : sink_(sink) {}

AsyncSocket::~AsyncSocket() { Close(); }

int AsyncSocket::Open(int family, SocketKind kind, unsigned eventMask) {
  Close();
  const int type = kind == SocketKind::Stream ? SOCK_STREAM : SOCK_DGRAM;
  const int fd = socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  if (kind == SocketKind::Stream) {
    // FTP sends a command line in pieces; with Nagle the last piece waits for the server's
    // delayed acknowledgement of the first, some 40 ms per command.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  fd_ = fd;
  family_ = family;
  kind_ = kind;
  mask_ = eventMask;
  state_ = State::Open;
  MakeWatches();
  return 0;
}

// Takes over a descriptor that is already connected. No connect event will follow, so the watches
// are armed here.
void AsyncSocket::Adopt(int fd, int family, SocketKind kind, unsigned eventMask) {
  Close();
  fd_ = fd;
  family_ = family;
  kind_ = kind;
  mask_ = eventMask;
  state_ = State::Connected;
  bound_ = true;
  MakeWatches();
  ArmForMask();
}

void AsyncSocket::MakeWatches() {
  readWatch_ = std::make_unique<FdWatch>(fd_, WatchKind::Read, [this] { OnReadReady(); });
  writeWatch_ = std::make_unique<FdWatch>(fd_, WatchKind::Write, [this] { OnWriteReady(); });
  exceptWatch_ = std::make_unique<FdWatch>(fd_, WatchKind::Exception, [this] { OnExceptionReady(); });
  // Qt's notifiers start enabled; these must stay quiet until the state and the mask call for
  // them.
  readWatch_->SetEnabled(false);
  writeWatch_->SetEnabled(false);
  exceptWatch_->SetEnabled(false);
}

int AsyncSocket::Bind(const Endpoint& local) {
  if (fd_ < 0) return EBADF;
  if (bind(fd_, local.Raw(), local.Length()) != 0) return errno;
  bound_ = true;
  return 0;
}

int AsyncSocket::SetReuseAddress() {
  if (fd_ < 0) return EBADF;
  const int on = 1;
  return setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 ? 0 : errno;
}

int AsyncSocket::Listen(int backlog) {
  if (fd_ < 0) return EBADF;
  if (listen(fd_, backlog) != 0) return errno;
  // The state must be set before arming, because ArmRead picks the event to wait for by it.
  state_ = State::Listening;
  ArmForMask();
  return 0;
}

int AsyncSocket::Connect(const Endpoint& remote) {
  if (fd_ < 0) return EBADF;
  if (connect(fd_, remote.Raw(), remote.Length()) != 0 && errno != EINPROGRESS) return errno;
  // Finished or not, completion is reported from the loop when the socket turns writable.
  state_ = State::Connecting;
  // Armed whatever the mask says: the move to Connected happens in OnWriteReady even when nobody
  // asked for kConnect.
  writeWatch_->SetEnabled(true);
  return 0;
}

int AsyncSocket::Accept(AsyncSocket& connection, std::optional<Endpoint>* peer) {
  if (fd_ < 0) return EBADF;
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int fd = accept4(fd_, reinterpret_cast<sockaddr*>(&address), &length,
                         SOCK_NONBLOCK | SOCK_CLOEXEC);
  // Saved before ArmRead, whose calls into Qt may change errno.
  const int error = errno;
  ArmRead();
  if (fd < 0) return error;
  // The new connection takes the listener's family, kind and mask, but reports to its own sink.
  connection.Adopt(fd, family_, kind_, mask_);
  if (peer) *peer = Endpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&address), length);
  return 0;
}

IoResult AsyncSocket::Send(const void* data, int64_t length, bool outOfBand) {
  if (fd_ < 0) return {-1, EBADF};
  // A negative length would become a huge size and let the system read past the data.
  if (length < 0) return {-1, EINVAL};
  // MSG_NOSIGNAL turns a write to a broken connection into EPIPE instead of a SIGPIPE that would
  // end the process.
  const ssize_t sent = send(fd_, data, size_t(length), MSG_NOSIGNAL | (outOfBand ? MSG_OOB : 0));
  const int error = sent < 0 ? errno : 0;
  // If 6000 of 10000 bytes are taken, the caller gets 6000 and a kWrite event once there is room,
  // and then sends the other 4000 itself.
  if ((sent < 0 && WouldBlock(error)) || (sent >= 0 && sent < length)) {
    writeOwed_ = true;
    writeWatch_->SetEnabled(true);
  }
  if (sent < 0) return {-1, error};
  return {sent, 0};
}

IoResult AsyncSocket::Receive(void* buffer, int64_t length, bool outOfBand, bool peek) {
  if (fd_ < 0) return {-1, EBADF};
  // A negative length would become a huge size and let the system write past the buffer.
  if (length < 0) return {-1, EINVAL};
  const ssize_t got = recv(fd_, buffer, size_t(length), (outOfBand ? MSG_OOB : 0) | (peek ? MSG_PEEK : 0));
  const int error = got < 0 ? errno : 0;
  // Each kind of read arms only its own watch again, even after a failed call.
  if (outOfBand) {
    if (state_ == State::Connected && (mask_ & kOutOfBand)) exceptWatch_->SetEnabled(true);
  } else {
    ArmRead();
  }
  if (got < 0) return {-1, error};
  return {got, 0};
}

void AsyncSocket::SelectEvents(unsigned eventMask) {
  mask_ = eventMask;
  // During a connect the write watch belongs to the attempt; OnWriteReady applies the new mask
  // when it succeeds.
  if (state_ != State::Connecting) ArmForMask();
}

void AsyncSocket::ShutDown() {
  if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

void AsyncSocket::ShutDownSending() {
  if (fd_ >= 0) shutdown(fd_, SHUT_WR);
}

void AsyncSocket::Close() {
  // The watches go before the descriptor, so that none is left on a number the system may hand out
  // again.
  readWatch_.reset();
  writeWatch_.reset();
  exceptWatch_.reset();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  state_ = State::Closed;
  bound_ = false;
  endSeen_ = false;
  writeOwed_ = false;
}

std::optional<Endpoint> AsyncSocket::LocalEndpoint() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
  return Endpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&address), length);
}

std::optional<Endpoint> AsyncSocket::PeerEndpoint() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (fd_ < 0 || getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
  return Endpoint::FromSockaddr(reinterpret_cast<sockaddr*>(&address), length);
}

void AsyncSocket::ArmRead() {
  if (!readWatch_) return;
  // kClose alone also needs the read watch, since the end of a stream shows up as readability. It
  // stays readable from then on, so endSeen_ keeps the watch off.
  const bool wanted = state_ == State::Listening
                          ? (mask_ & kAccept) != 0
                          : state_ == State::Connected && !endSeen_ && (mask_ & (kRead | kClose)) != 0;
  readWatch_->SetEnabled(wanted);
}

void AsyncSocket::ArmForMask() {
  ArmRead();
  const bool connected = state_ == State::Connected;
  exceptWatch_->SetEnabled(connected && (mask_ & kOutOfBand));
  if (connected && ((mask_ & kWrite) || writeOwed_)) writeWatch_->SetEnabled(true);
}

void AsyncSocket::OnReadReady() {
  // Disarmed until the next Receive or Accept: readiness nobody consumes must not spin.
  readWatch_->SetEnabled(false);
  if (state_ == State::Listening) {
    if (mask_ & kAccept) sink_.OnSocketEvent(kAccept, 0);
    return;
  }
  if (kind_ == SocketKind::Datagram) {
    if (mask_ & kRead) sink_.OnSocketEvent(kRead, 0);
    return;
  }
  // A look without consuming tells data from the end of the stream, so that the close is
  // reported only after every byte before it was read.
  char byte;
  const ssize_t seen = recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  const int error = seen < 0 ? errno : 0;
  if (seen > 0) {
    if (mask_ & kRead) sink_.OnSocketEvent(kRead, 0);
    return;
  }
  if (seen < 0 && WouldBlock(error)) {
    // Nothing was there to read, so no event goes out and no Receive would follow to arm the watch
    // again.
    readWatch_->SetEnabled(true);
    return;
  }
  // Reached at an orderly end, with error 0, and on a failure such as ECONNRESET, which goes along
  // with kClose.
  endSeen_ = true;
  if (mask_ & kClose) sink_.OnSocketEvent(kClose, error);
}

void AsyncSocket::OnWriteReady() {
  writeWatch_->SetEnabled(false);
  if (state_ == State::Connecting) {
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds the outcome of the connect: 0 leads to Connected, while ECONNREFUSED, for
    // one, puts the state back to Open.
    if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    state_ = error == 0 ? State::Connected : State::Open;
    if (error == 0) ArmForMask();
    if (mask_ & kConnect) sink_.OnSocketEvent(kConnect, error);
    return;
  }
  if (state_ != State::Connected) return;
  const bool owed = writeOwed_;
  // Cleared before the sink runs, so that a Send inside the event can set it again.
  writeOwed_ = false;
  if (owed || (mask_ & kWrite)) sink_.OnSocketEvent(kWrite, 0);
}

void AsyncSocket::OnExceptionReady() {
  // Off until an out-of-band Receive, because the condition can last until the urgent byte is
  // read.
  exceptWatch_->SetEnabled(false);
  if (mask_ & kOutOfBand) sink_.OnSocketEvent(kOutOfBand, 0);
}

}  // namespace platform
