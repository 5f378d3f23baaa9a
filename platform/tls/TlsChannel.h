#pragma once
// A TLS client channel over a non-blocking transport (the suite's socket). It never blocks
// and never starts a thread: every call does what the transport allows now and says what it
// waits for, so the socket's readiness notifications drive it like plain data.
//
// The peer's certificate is checked against the system's trust store and the host name the
// caller gives; the handshake completes either way, and the caller decides from
// PeerCertificate() whether to go on (an unknown certificate may still be trusted by the
// user). Sessions can be handed to a later channel to resume them, as FTP data connections
// must.

#include "platform/net/AsyncSocket.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The bytes under the channel. Returns the AsyncSocket convention: bytes moved, or -1 with
// an errno (EAGAIN when nothing can move now); 0 from a receive is the end of the stream.
class TlsTransport {
 public:
  virtual IoResult TransportReceive(void* buffer, int64_t length) = 0;
  virtual IoResult TransportSend(const void* data, int64_t length) = 0;

 protected:
  ~TlsTransport() = default;
};

// What the user is shown about a certificate, and whether it passed the checks.
struct CertificateInfo {
  std::string subject;
  std::string issuer;
  std::string validFrom;
  std::string validUntil;
  std::string sha256Fingerprint;  // upper-case hex pairs joined by ':'
  bool verified = false;          // the chain leads to a trusted root and the name matches
  // Every reason it did not verify, in the order the checks found them (an expired
  // certificate, another host's name, an unknown issuer...); empty when it did.
  std::vector<std::string> problems;
  std::string problem;            // the same reasons in one line, joined with "; "
};

class TlsSessionCache;

// A session a later channel may resume; empty until the server gave one.
class TlsSession {
 public:
  bool IsEmpty() const { return !state_; }

 private:
  friend class TlsChannel;
  friend class TlsSessionCache;
  std::shared_ptr<void> state_;
};

// The sessions the connections to one server were given, for later connections to resume.
// A TLS 1.3 session resumes once (servers drop it from their cache when it is used); an older
// one as often as the server allows.
class TlsSessionCache {
 public:
  void Add(const TlsSession& session);
  // The newest session; a single-use one leaves the cache. Empty when there is none.
  TlsSession Take();
  bool IsEmpty() const { return sessions_.empty(); }

 private:
  std::vector<TlsSession> sessions_;
};

class TlsChannel {
 public:
  enum class Step { Done, WantRead, WantWrite, Failed };

  // `peerName` is the host name or numeric address the user asked for: it is sent as the
  // server name (names only) and the certificate must match it. `resume` may be null.
  // Sessions the server gives on this channel go into `cache` as well (may be null).
  TlsChannel(TlsTransport& transport, const std::string& peerName, const TlsSession* resume,
             std::shared_ptr<TlsSessionCache> cache = nullptr);
  ~TlsChannel();
  TlsChannel(const TlsChannel&) = delete;
  TlsChannel& operator=(const TlsChannel&) = delete;

  // Moves the handshake on as far as the transport allows.
  Step Handshake();
  bool IsEstablished() const { return established_; }

  // Plain bytes. Read: bytes, 0 at the peer's close, or -1 with EAGAIN (waiting for the
  // transport) or another errno (EPROTO for a TLS failure: see LastError). Write: bytes
  // taken (all of them or none), or -1 likewise.
  IoResult Read(void* buffer, int64_t length);
  IoResult Write(const void* data, int64_t length);
  // Decrypted bytes already inside the channel: the transport will not signal them.
  bool HasBufferedData() const;
  // Sends the close alert once, as far as the transport takes it now.
  void Shutdown();

  CertificateInfo PeerCertificate() const;
  // The newest session the server gave on this channel.
  TlsSession Session() const;
  bool ResumedSession() const;
  std::string ProtocolVersion() const;
  // The reason of the last failure, for the log.
  const std::string& LastError() const { return lastError_; }

 private:
  struct Impl;
  IoResult Failure(int sslResult);

  std::unique_ptr<Impl> impl_;
  bool established_ = false;
  std::string lastError_;
};

}  // namespace platform
