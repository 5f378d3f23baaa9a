/*
 * Runs the ping loop on the worker thread. Run() reports readiness, waits for the start signal and
 * then alternates between Resolve(), which turns the shared host into an address, and Ping(),
 * which sends echoes until the dialog closes or asks for a restart. Results leave through the sink
 * and are held back once the current host is no longer wanted.
 */
#include "framework/ping/PingWorker.h"

#include <arpa/inet.h>

#include <algorithm>

namespace framework {

std::optional<platform::IpAddress> NumericAddress(const std::string& host) {
  if (host.find(':') != std::string::npos) return platform::IpAddress::Parse(host);
  const bool numeric = std::all_of(host.begin(), host.end(),
                                   [](char ch) { return (ch >= '0' && ch <= '9') || ch == '.'; });
  if (!numeric) return std::nullopt;
  const in_addr_t address = inet_addr(host.c_str());
  if (address == INADDR_NONE) return std::nullopt;
  return platform::IpAddress(address);
}

namespace {

class Worker {
 public:
  Worker(std::shared_ptr<CPingShared> shared, std::shared_ptr<CEchoSource> source,
         PingEventSink show, PingTiming timing)
      : shared_(std::move(shared)), source_(std::move(source)), show_(std::move(show)),
        timing_(timing) {}

  void Run() {
    shared_->SignalReady();
    shared_->WaitForStart();
    for (;;) {
      if (const std::optional<platform::IpAddress> address = Resolve()) Ping(*address);
      if (!shared_->run || !shared_->restart) return;
      // Cleared before Resolve() reads the host, so a press from here on sets it again and is not
      // lost.
      shared_->restart = false;
    }
  }

 private:
  bool Wanted() const { return shared_->run && !shared_->restart; }

  void Show(PingState state, const platform::EchoReply& reply = {}) {
    if (Wanted()) show_({state, shared_->Host(), reply, generation_});
  }

  // The address to ping, or nothing when the host is unknown (the worker then waits for
  // another host or for the end).
  std::optional<platform::IpAddress> Resolve() {
    // Read before the host, because PingPressed stores them in the opposite order: a new
    // generation seen here means that its host has already been stored.
    generation_ = shared_->generation;
    const std::string host = shared_->Host();
    if (const std::optional<platform::IpAddress> address = NumericAddress(host)) {
      Show(PingState::NumericAddress);
      return address;
    }
    Show(PingState::Resolving);
    if (const std::optional<ResolvedHost> found = source_->LookUp(host)) {
      if (!Wanted()) return std::nullopt;
      // Show() copies the shared host into the event, so the official name must be stored first.
      shared_->SetHost(found->officialName);
      Show(PingState::Resolved);
      return found->address;
    }
    Show(PingState::UnknownHost);
    if (shared_->run && !shared_->restart) shared_->WaitForStartUnlessChanged();
    return std::nullopt;
  }

  void Ping(const platform::IpAddress& address) {
    while (Wanted()) {
      // The interval counts from the sending: with the default timing, a 20 ms reply leaves about
      // 980 ms to sleep and a 5 second timeout leaves none.
      const auto deadline = std::chrono::steady_clock::now() + timing_.interval;
      const std::optional<platform::EchoReply> reply = source_->Echo(address, timing_.timeout);
      const bool answered = reply.has_value() && Wanted();
      shared_->SleepUntil(deadline);
      if (!shared_->run) return;
      if (answered) {
        Show(PingState::Reply, *reply);
      } else {
        Show(PingState::NoReply);
      }
    }
  }

  std::shared_ptr<CPingShared> shared_;
  std::shared_ptr<CEchoSource> source_;
  PingEventSink show_;
  PingTiming timing_;
  int generation_ = 0;
};

}  // namespace

void RunPingWorker(std::shared_ptr<CPingShared> shared, std::shared_ptr<CEchoSource> source,
                   PingEventSink show, PingTiming timing) {
  Worker(std::move(shared), std::move(source), std::move(show), timing).Run();
}

}  // namespace framework
