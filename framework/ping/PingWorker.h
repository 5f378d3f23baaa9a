#pragma once
// The worker thread of a ping dialog: resolves the host, then sends one echo a second
// until the dialog stops it or gives it another host. It never touches a widget: every
// event goes to `show`, which the dialog makes post to its own thread.

#include "framework/ping/EchoSource.h"
#include "framework/ping/PingShared.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace framework {

struct PingEvent {
  PingState state = PingState::None;
  std::string host;  // the official name after a lookup
  platform::EchoReply reply;
  int generation = 0;
};

struct PingTiming {
  std::chrono::milliseconds interval{1000};
  std::chrono::milliseconds timeout{5000};
};

using PingEventSink = std::function<void(const PingEvent&)>;

// Runs on the worker thread until the dialog clears the run flag.
void RunPingWorker(std::shared_ptr<CPingShared> shared, std::shared_ptr<CEchoSource> source,
                   PingEventSink show, PingTiming timing = {});

// A host written only with digits and full stops that converts to an address other than
// all ones, or an IPv6 address; such a host needs no lookup.
std::optional<platform::IpAddress> NumericAddress(const std::string& host);

}  // namespace framework
