#include "platform/tls/TlsChannel.h"

#include "platform/net/Endpoint.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace platform {
namespace {

// The channel a BIO or an SSL object belongs to, found from OpenSSL's callbacks.
int ChannelIndex() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

struct SessionFree {
  void operator()(SSL_SESSION* session) const { SSL_SESSION_free(session); }
};

std::string TakeErrorQueue() {
  std::string text;
  while (const unsigned long code = ERR_get_error()) {
    char line[256];
    ERR_error_string_n(code, line, sizeof line);
    if (!text.empty()) text += "; ";
    text += line;
  }
  return text;
}

std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  return length > 0 ? std::string(data, size_t(length)) : std::string();
}

std::string NameText(const X509_NAME* name) {
  BIO* bio = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  std::string text = BioText(bio);
  BIO_free(bio);
  return text;
}

std::string TimeText(const ASN1_TIME* time) {
  BIO* bio = BIO_new(BIO_s_mem());
  ASN1_TIME_print(bio, time);
  std::string text = BioText(bio);
  BIO_free(bio);
  return text;
}

std::string Fingerprint(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1) return {};
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    if (i) text += ':';
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0xF];
  }
  return text;
}

}  // namespace

struct TlsChannel::Impl {
  TlsTransport& transport;
  SSL* ssl = nullptr;
  std::shared_ptr<SSL_SESSION> latestSession;
  std::shared_ptr<TlsSessionCache> cache;
  int transportError = 0;
  bool shutdownSent = false;
  // What the chain checks found during the handshake, each once.
  std::vector<std::string> chainProblems;

  explicit Impl(TlsTransport& t) : transport(t) {}
  ~Impl() { SSL_free(ssl); }

  static BIO_METHOD* Method();
  static SSL_CTX* ClientContext();
};

// The transport as OpenSSL's byte source and sink: would-block becomes a retry, so that
// OpenSSL says WANT_READ / WANT_WRITE instead of failing.
BIO_METHOD* TlsChannel::Impl::Method() {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "velmora transport");
    BIO_meth_set_write(m, [](BIO* bio, const char* data, int length) -> int {
      auto* impl = static_cast<Impl*>(BIO_get_data(bio));
      BIO_clear_retry_flags(bio);
      const IoResult result = impl->transport.TransportSend(data, length);
      if (result.bytes >= 0) return int(result.bytes);
      if (result.error == EAGAIN || result.error == EWOULDBLOCK || result.error == EINTR) {
        BIO_set_retry_write(bio);
      } else {
        impl->transportError = result.error;
      }
      return -1;
    });
    BIO_meth_set_read(m, [](BIO* bio, char* buffer, int length) -> int {
      auto* impl = static_cast<Impl*>(BIO_get_data(bio));
      BIO_clear_retry_flags(bio);
      const IoResult result = impl->transport.TransportReceive(buffer, length);
      if (result.bytes >= 0) return int(result.bytes);
      if (result.error == EAGAIN || result.error == EWOULDBLOCK || result.error == EINTR) {
        BIO_set_retry_read(bio);
      } else {
        impl->transportError = result.error;
      }
      return -1;
    });
    BIO_meth_set_ctrl(m, [](BIO*, int command, long, void*) -> long {
      return command == BIO_CTRL_FLUSH ? 1 : 0;
    });
    BIO_meth_set_create(m, [](BIO* bio) -> int {
      BIO_set_init(bio, 1);
      return 1;
    });
    return m;
  }();
  return method;
}

SSL_CTX* TlsChannel::Impl::ClientContext() {
  static SSL_CTX* context = [] {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // The chain is checked during the handshake, but a failure does not end it: the caller
    // shows an unknown certificate to the user, who may trust it.
    // Every problem of the chain is noted and the checks go on, so that the user hears of
    // all of them (expired, and issued for another host, and by an unknown issuer).
    SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, [](int passed, X509_STORE_CTX* store) -> int {
      if (passed) return 1;
      auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
      auto* impl = ssl != nullptr ? static_cast<Impl*>(SSL_get_ex_data(ssl, ChannelIndex())) : nullptr;
      if (impl == nullptr) return 1;
      const std::string problem = X509_verify_cert_error_string(X509_STORE_CTX_get_error(store));
      if (std::find(impl->chainProblems.begin(), impl->chainProblems.end(), problem) == impl->chainProblems.end()) {
        impl->chainProblems.push_back(problem);
      }
      return 1;
    });
    SSL_CTX_set_default_verify_paths(ctx);
    // FTP servers often close a data connection without the close alert; the end of a
    // transfer is confirmed by the server's reply on the control connection instead.
    SSL_CTX_set_options(ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
    // Partial writes keep the send buffer's bookkeeping simple: what a write took is gone.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // Reading ahead fetches several records per system call instead of two calls per record.
    SSL_CTX_set_read_ahead(ctx, 1);
    SSL_CTX_set_default_read_buffer_len(ctx, 64 * 1024);
    // Sessions arrive through the callback (TLS 1.3 sends them after the handshake).
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
    SSL_CTX_sess_set_new_cb(ctx, [](SSL* ssl, SSL_SESSION* session) -> int {
      auto* impl = static_cast<Impl*>(SSL_get_ex_data(ssl, ChannelIndex()));
      if (!impl) return 0;
      impl->latestSession.reset(session, SessionFree());
      if (impl->cache) {
        TlsSession given;
        given.state_ = impl->latestSession;
        impl->cache->Add(given);
      }
      return 1;
    });
    return ctx;
  }();
  return context;
}

void TlsSessionCache::Add(const TlsSession& session) {
  if (session.IsEmpty()) return;
  // A few are plenty: each data connection brings its own new ones.
  constexpr size_t kKept = 8;
  if (sessions_.size() >= kKept) sessions_.erase(sessions_.begin());
  sessions_.push_back(session);
}

TlsSession TlsSessionCache::Take() {
  if (sessions_.empty()) return {};
  TlsSession newest = sessions_.back();
  const auto* state = static_cast<const SSL_SESSION*>(newest.state_.get());
  if (SSL_SESSION_get_protocol_version(state) >= TLS1_3_VERSION) sessions_.pop_back();
  return newest;
}

TlsChannel::TlsChannel(TlsTransport& transport, const std::string& peerName, const TlsSession* resume,
                       std::shared_ptr<TlsSessionCache> cache)
    : impl_(std::make_unique<Impl>(transport)) {
  impl_->cache = std::move(cache);
  SSL* ssl = SSL_new(Impl::ClientContext());
  impl_->ssl = ssl;
  SSL_set_ex_data(ssl, ChannelIndex(), impl_.get());
  BIO* bio = BIO_new(Impl::Method());
  BIO_set_data(bio, impl_.get());
  SSL_set_bio(ssl, bio, bio);
  if (Endpoint::FromNumeric(peerName, 0)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), peerName.c_str());
  } else {
    SSL_set_tlsext_host_name(ssl, peerName.c_str());
    SSL_set1_host(ssl, peerName.c_str());
  }
  if (resume && !resume->IsEmpty()) {
    SSL_set_session(ssl, static_cast<SSL_SESSION*>(resume->state_.get()));
  }
  SSL_set_connect_state(ssl);
}

TlsChannel::~TlsChannel() = default;

IoResult TlsChannel::Failure(int sslResult) {
  const int reason = SSL_get_error(impl_->ssl, sslResult);
  switch (reason) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE: return {-1, EAGAIN};
    case SSL_ERROR_ZERO_RETURN: return {0, 0};
    case SSL_ERROR_SYSCALL:
      if (impl_->transportError) {
        const int error = impl_->transportError;
        impl_->transportError = 0;
        lastError_ = "the connection failed";
        ERR_clear_error();
        return {-1, error};
      }
      // The stream ended without the close alert (allowed, see the context's options).
      ERR_clear_error();
      return {0, 0};
    default:
      lastError_ = TakeErrorQueue();
      if (lastError_.empty()) lastError_ = "TLS protocol error";
      return {-1, EPROTO};
  }
}

TlsChannel::Step TlsChannel::Handshake() {
  if (established_) return Step::Done;
  const int result = SSL_do_handshake(impl_->ssl);
  if (result == 1) {
    established_ = true;
    return Step::Done;
  }
  const int reason = SSL_get_error(impl_->ssl, result);
  if (reason == SSL_ERROR_WANT_READ) return Step::WantRead;
  if (reason == SSL_ERROR_WANT_WRITE) return Step::WantWrite;
  const IoResult failure = Failure(result);
  if (failure.bytes == 0) lastError_ = "the server closed the connection during the TLS handshake";
  return Step::Failed;
}

IoResult TlsChannel::Read(void* buffer, int64_t length) {
  if (length <= 0) return {0, 0};
  const int wanted = length > INT_MAX ? INT_MAX : int(length);
  const int result = SSL_read(impl_->ssl, buffer, wanted);
  if (result > 0) return {result, 0};
  return Failure(result);
}

IoResult TlsChannel::Write(const void* data, int64_t length) {
  if (length <= 0) return {0, 0};
  const int offered = length > INT_MAX ? INT_MAX : int(length);
  const int result = SSL_write(impl_->ssl, data, offered);
  if (result > 0) return {result, 0};
  const IoResult failure = Failure(result);
  // A write never reports the peer's close as success.
  if (failure.bytes == 0) return {-1, EPIPE};
  return failure;
}

bool TlsChannel::HasBufferedData() const { return SSL_has_pending(impl_->ssl) == 1; }

void TlsChannel::Shutdown() {
  if (impl_->shutdownSent || !established_) return;
  impl_->shutdownSent = true;
  SSL_shutdown(impl_->ssl);
  ERR_clear_error();
}

CertificateInfo TlsChannel::PeerCertificate() const {
  CertificateInfo info;
  X509* certificate = SSL_get0_peer_certificate(impl_->ssl);
  if (!certificate) {
    info.problem = "the server sent no certificate";
    return info;
  }
  info.subject = NameText(X509_get_subject_name(certificate));
  info.issuer = NameText(X509_get_issuer_name(certificate));
  info.validFrom = TimeText(X509_get0_notBefore(certificate));
  info.validUntil = TimeText(X509_get0_notAfter(certificate));
  info.sha256Fingerprint = Fingerprint(certificate);
  const long verdict = SSL_get_verify_result(impl_->ssl);
  info.verified = verdict == X509_V_OK && impl_->chainProblems.empty();
  if (info.verified) return info;
  info.problems = impl_->chainProblems;
  // The verdict is the last problem met; a resumed session has none of its own checks.
  const std::string last = verdict != X509_V_OK ? X509_verify_cert_error_string(verdict) : std::string();
  if (!last.empty() && std::find(info.problems.begin(), info.problems.end(), last) == info.problems.end()) {
    info.problems.push_back(last);
  }
  for (const std::string& problem : info.problems) info.problem += (info.problem.empty() ? "" : "; ") + problem;
  return info;
}

TlsSession TlsChannel::Session() const {
  TlsSession session;
  if (impl_->latestSession) {
    session.state_ = impl_->latestSession;
  } else if (SSL_SESSION* current = SSL_get1_session(impl_->ssl)) {
    session.state_ = std::shared_ptr<SSL_SESSION>(current, SessionFree());
  }
  return session;
}

bool TlsChannel::ResumedSession() const { return SSL_session_reused(impl_->ssl) == 1; }

std::string TlsChannel::ProtocolVersion() const { return SSL_get_version(impl_->ssl); }

}  // namespace platform
