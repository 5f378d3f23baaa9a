/*
 * Passes each socket notification on to the engine, with the socket itself as argument so that the
 * engine can tell its connections apart. The engine_ pointer doubles as the switch: once
 * Disconnect has cleared it, notifications end here and incoming data is thrown away.
 */
#include "ftp/engine/session/EngineSocket.h"

#include "ftp/engine/session/FtpEngine.h"

CEngineSocket::CEngineSocket(CFtpEngine& engine) : engine_(&engine) {}

CEngineSocket::~CEngineSocket() {
  if (IsOpen()) {
    ShutDown();
    Close();
  }
}

bool CEngineSocket::SendAll(std::string_view text) {
  if (text.empty()) return true;
  const auto length = static_cast<int64_t>(text.size());
  // A count short of the whole length is reported as failure too.
  return Send(text.data(), length) == length;
}

void CEngineSocket::Discard() {
  char sink[1024];
  while (Receive(sink, sizeof sink) > 0) {
  }
}

void CEngineSocket::Disconnect() {
  // Cleared before the shutdown, so that a notification raised while closing no longer reaches the
  // engine.
  engine_ = nullptr;
  if (IsOpen()) {
    ShutDown();
    Close();
  }
}

void CEngineSocket::OnConnected() {
  if (engine_ != nullptr) engine_->OnSocketConnected(*this);
}

void CEngineSocket::OnClosed() {
  if (engine_ != nullptr) engine_->OnSocketClosed(*this);
}

void CEngineSocket::OnReadable() {
  if (engine_ != nullptr) {
    engine_->OnSocketReadable(*this);
  } else {
    Discard();
  }
}

void CEngineSocket::OnSendComplete() {
  if (engine_ != nullptr) engine_->OnSocketSendComplete(*this);
}

void CEngineSocket::OnAccepted() {
  if (engine_ != nullptr) engine_->OnSocketAccepted(*this);
}

void CEngineSocket::OnTlsReady() {
  if (engine_ != nullptr) engine_->OnSocketTlsReady(*this);
}

void CEngineSocket::OnTlsFailed(const std::string& reason) {
  if (engine_ != nullptr) engine_->OnSocketTlsFailed(*this, reason);
}

void CEngineSocket::OnSocketError(int code, SocketPhase phase) {
  if (engine_ == nullptr) return;
  // This local copy outlives the socket, so after the dialog it must be tested before any member,
  // engine_ included, is touched.
  const std::weak_ptr<bool> alive = alive_;
  // Any result but 1 reaches the command as shown = false, which it takes as Retry.
  const bool shown = ShowSocketError(code, phase) == 1;
  // The dialog's loop may have let the engine drop, or even destroy, this socket.
  if (alive.expired() || engine_ == nullptr) return;
  engine_->OnSocketError(*this, code, phase, shown);
}
