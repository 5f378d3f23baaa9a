#pragma once
// The endpoint of one top window and the handlers of the registered messages it answers.
// Each part of the window that takes a message from other programs adds its handler here,
// so that a window has exactly one endpoint, whose id other programs are given.

#include "platform/ipc/MessageEndpoint.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CWindowMessages {
 public:
  using Handler = std::function<void(const platform::IpcMessage&)>;

  // Opens the window's endpoint; Id() is 0 when it cannot be made (then nothing arrives).
  CWindowMessages();
  ~CWindowMessages();
  CWindowMessages(const CWindowMessages&) = delete;
  CWindowMessages& operator=(const CWindowMessages&) = delete;

  // The handler for messages of `name`; one per name, a later one replaces it.
  void On(const std::string& name, Handler handler);
  void Remove(const std::string& name);

  uint32_t Id() const;

 private:
  void Dispatch(const platform::IpcMessage& message);

  std::map<std::string, Handler> handlers_;
  std::unique_ptr<platform::MessageEndpoint> endpoint_;
};
