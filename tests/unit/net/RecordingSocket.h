#pragma once
// A socket that records what reached its hooks, for tests.

#include "framework/net/ClientSocket.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace net_test {

class RecordingSocket : public CClientSocket {
 public:
  int connected = 0;
  int closed = 0;
  int readable = 0;
  int sendComplete = 0;
  int accepted = 0;
  int dataCalls = 0;
  int outOfBand = 0;
  int64_t largestChunk = 0;
  std::vector<std::pair<int, SocketPhase>> errors;
  std::vector<int> shown;  // ShowSocketError results, when showErrors is set
  std::string received;
  std::string receivedAtClose;

  bool readOnReadable = true;
  bool showErrors = false;
  int dataAnswer = 1;
  std::function<void()> onAccepted;
  // Run last in their hooks; they may destroy the socket.
  std::function<void()> onData;
  std::function<void()> onClosed;

  void ReadAll() {
    char buffer[4096];
    int64_t n;
    while ((n = Receive(buffer, sizeof buffer)) > 0) received.append(buffer, size_t(n));
  }

 protected:
  void OnConnected() override { ++connected; }
  void OnClosed() override {
    ++closed;
    receivedAtClose = received;
    if (auto hook = onClosed) hook();  // a copy: the hook may destroy this object
  }
  void OnReadable() override {
    ++readable;
    if (readOnReadable) ReadAll();
  }
  void OnSendComplete() override { ++sendComplete; }
  void OnAccepted() override {
    ++accepted;
    if (onAccepted) onAccepted();
  }
  void OnSocketError(int code, SocketPhase phase) override {
    errors.emplace_back(code, phase);
    if (showErrors) shown.push_back(ShowSocketError(code, phase));
  }
  void OnOutOfBandNotification(int error) override {
    ++outOfBand;
    CClientSocket::OnOutOfBandNotification(error);
  }
  int OnData(const char* data, int64_t length) override {
    ++dataCalls;
    if (length > largestChunk) largestChunk = length;
    received.append(data, size_t(length));
    const int answer = dataAnswer;
    if (auto hook = onData) hook();
    return answer;
  }
};

// A pattern of bytes that shows where data went missing or out of order.
inline std::string Pattern(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = char((i * 7 + i / 251) & 0xff);
  return data;
}

}  // namespace net_test
