#pragma once
// A socket the engine owns: control connection, listening data socket or data connection.
// Its notifications go to the engine, which hands them to the command that is running.

#include "framework/net/ClientSocket.h"

#include <memory>
#include <string_view>

class CFtpEngine;

class CEngineSocket final : public CClientSocket {
 public:
  explicit CEngineSocket(CFtpEngine& engine);
  // Shuts the connection down both ways, then closes it (a running lookup is dropped).
  ~CEngineSocket() override;

  // Hands all of the text to the buffered send; false when it was refused.
  bool SendAll(std::string_view text);
  // Reads and drops whatever is waiting, until a read gives nothing.
  void Discard();
  // The engine lets go of the socket: it closes and tells the engine nothing more.
  void Disconnect();

  void OnConnected() override;
  void OnClosed() override;
  void OnReadable() override;
  void OnSendComplete() override;
  void OnAccepted() override;
  void OnTlsReady() override;
  void OnTlsFailed(const std::string& reason) override;
  // The error is shown first (the user may choose Retry for a failed connect); the command
  // then learns whether it stands.
  void OnSocketError(int code, SocketPhase phase) override;

 private:
  CFtpEngine* engine_;
  // Gone with the object: the error dialog's nested loop may destroy the socket.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
