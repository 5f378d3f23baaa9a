/*
 * Runs one finger query over a socket: sends the user name on connecting, cuts the received bytes
 * into lines and routes these to the output. OnReadable and OnClosed both read through ReadChunk,
 * which feeds ProcessChars and EndLine. A close, an error or an answer that is too long leads to
 * Finish, which tells the owner once; finished_ then stops further reading.
 */
#include "finger/query/FingerSocket.h"

#include "finger/texts/FingerTexts.h"
#include "framework/net/SocketErrorPrompter.h"
#include "framework/text/ResText.h"

namespace finger {

CFingerSocket::CFingerSocket(CFingerQueryOwner& owner, CFingerOutput& output, FingerSite site)
    : owner_(owner),
      output_(output),
      site_(std::move(site)),
      userGiven_(!site_.user.empty()),
      listing_(output) {
  output_.ClearOutput();
  Create(0, SocketType::Stream, SocketEvents::kRead | SocketEvents::kConnect | SocketEvents::kClose |
                                    SocketEvents::kWrite);
  owner_.SetStatus(QueryAnimation::kConnecting,
                   FormatInserts(texts::kAttemptingToConnect,
                                 {site_.host, std::to_string(site_.port)}));
}

bool CFingerSocket::Connect(const std::string& host, uint16_t port) {
  connecting_ = true;
  return CClientSocket::Connect(host, port);
}

void CFingerSocket::OnConnected() {
  owner_.SetStatus(QueryAnimation::kConnected, std::string(texts::kConnectedTo) + site_.host);
  // Without a user the request is a bare CR LF, which asks for the list of users.
  const std::string request = site_.user + "\r\n";
  Send(request.data(), static_cast<int64_t>(request.size()));
}

void CFingerSocket::OnReadable() {
  if (finished_) return;
  owner_.SetStatus(QueryAnimation::kReceiving, std::nullopt);
  ReadChunk();
}

bool CFingerSocket::ReadChunk() {
  char buffer[kReceiveChunk];
  const int64_t got = Receive(buffer, kReceiveChunk);
  // A receive error has finished the query through the error path.
  if (finished_ || got <= 0) return false;
  ProcessChars(buffer, got);
  received_ += got;
  // Checked after the chunk is processed, so the answer may run past the limit by less than one
  // chunk.
  if (received_ >= kMaxAnswerBytes) {
    output_.ShowNotice(texts::kAnswerCut);
    Finish(QueryAnimation::kDisconnected);
    return false;
  }
  // A full buffer means more may be waiting, so OnClosed reads on; a shorter chunk ends its loop.
  return got == kReceiveChunk;
}

void CFingerSocket::OnClosed() {
  closed_ = true;
  connecting_ = false;
  // The close is told once the data are drained, but take what may have arrived since.
  while (ReadChunk()) {
  }
  if (finished_) return;
  // A server may end its last line without a line feed; it is still part of the answer.
  if (!line_.empty() || lineCut_) EndLine();
  Finish(QueryAnimation::kDisconnected);
}

namespace {

// The shared error texts say what failed; the finger window's boxes also say where.
class CSiteNamingPrompter final : public CSocketErrorPrompter {
 public:
  CSiteNamingPrompter(CSocketErrorPrompter& shown, const FingerSite& site)
      : shown_(shown), site_("Finger site: " + site.host + ", port " + std::to_string(site.port) + ".") {}
  void ShowError(const std::string& caption, const std::string& text) override {
    shown_.ShowError(caption, text + "\n\n" + site_);
  }
  RetryChoice AskRetry(const std::string& caption, const std::string& text, const std::string& host) override {
    return shown_.AskRetry(caption, text + "\n\n" + site_, host);
  }
  bool PingAvailable() const override { return shown_.PingAvailable(); }

 private:
  CSocketErrorPrompter& shown_;
  std::string site_;
};

}  // namespace

void CFingerSocket::OnSocketError(int code, SocketPhase phase) {
  if (finished_) return;
  int result = 0;
  if (CSocketErrorPrompter* shown = CurrentSocketErrorPrompter()) {
    CSiteNamingPrompter naming(*shown, site_);
    SetSocketErrorPrompter(&naming);
    result = ShowSocketError(code, phase);
    // The naming prompter lives only in this block, so the earlier one has to be put back before
    // it goes.
    SetSocketErrorPrompter(shown);
  } else {
    result = ShowSocketError(code, phase);
  }
  if (result == 0) return;  // retrying on a new connection
  Finish(QueryAnimation::kError);
}

void CFingerSocket::ProcessChars(const char* data, int64_t length) {
  for (int64_t i = 0; i < length; ++i) {
    const char c = data[i];
    // CR is dropped wherever it stands, so lines ending in CR LF and in LF alone come out the
    // same.
    if (c == '\r') continue;
    if (c == '\n') {
      EndLine();
    } else if (line_.size() < kMaxLineBytes) {
      line_ += c;
    } else {
      // The rest of an overlong line is dropped up to its line feed; EndLine still passes on the
      // part that was kept.
      lineCut_ = true;
    }
  }
}

void CFingerSocket::EndLine() {
  // The user is told of cut lines once per query, however many there are.
  if (lineCut_ && !toldLinesCut_) {
    output_.ShowNotice(texts::kLinesCut);
    toldLinesCut_ = true;
  }
  lineCut_ = false;
  if (userGiven_) {
    output_.AppendLine(line_);
  } else if (!listing_.RouteLine(line_)) {
    output_.AppendLeftover(line_ + "\r\n");
  }
  line_.clear();
}

void CFingerSocket::Finish(QueryAnimation animation) {
  if (finished_) return;
  // Set before the owner is called, so a further Finish during those calls does nothing.
  finished_ = true;
  connecting_ = false;
  owner_.SetStatus(animation, std::string(texts::kDisconnected));
  owner_.QueryFinished(*this);
}

}  // namespace finger
