/*
 * Passes each message reaching the window's endpoint to the handler stored under its name, and
 * drops a message that has none.
 */
#include "framework/messages/WindowMessages.h"

// endpoint_ is declared after handlers_, so it is destroyed first and its callback cannot meet a
// destroyed map.
CWindowMessages::CWindowMessages()
    : endpoint_(platform::MessageEndpoint::Open(
          [this](const platform::IpcMessage& message) { Dispatch(message); })) {}

CWindowMessages::~CWindowMessages() = default;

void CWindowMessages::On(const std::string& name, Handler handler) {
  handlers_[name] = std::move(handler);
}

void CWindowMessages::Remove(const std::string& name) { handlers_.erase(name); }

uint32_t CWindowMessages::Id() const { return endpoint_ ? endpoint_->Id() : 0; }

void CWindowMessages::Dispatch(const platform::IpcMessage& message) {
  const auto found = handlers_.find(message.name);
  if (found == handlers_.end()) return;
  // A copy: the handler may replace or remove itself.
  const Handler handler = found->second;
  handler(message);
}
