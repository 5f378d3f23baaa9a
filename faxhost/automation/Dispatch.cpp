/*
 * Keeps one process-wide table of object factories by id and gives callers a driver that turns a
 * dispatch call into a status plus a value, where the typed readers fall back to a default when
 * the value holds another type.
 */
#include "faxhost/automation/Dispatch.h"

#include <map>

namespace faxtide {
namespace {

// The map is built on first use, so a registration made during another file's static
// initialization still finds it ready.
std::map<std::string, AutomationFactory>& Classes() {
  static std::map<std::string, AutomationFactory> classes;
  return classes;
}

}  // namespace

void RegisterAutomationClass(const std::string& progId, AutomationFactory factory) {
  // Registering the same id again replaces the earlier factory.
  Classes()[progId] = std::move(factory);
}

std::shared_ptr<CAutomationObject> CreateAutomationObject(const std::string& progId) {
  auto it = Classes().find(progId);
  return it == Classes().end() ? nullptr : it->second();
}

int16_t DispatchResult::Short(int16_t fallback) const {
  const int16_t* v = std::get_if<int16_t>(&value);
  return v ? *v : fallback;
}

std::string DispatchResult::Text() const {
  const std::string* v = std::get_if<std::string>(&value);
  return v ? *v : std::string();
}

std::shared_ptr<CAutomationObject> DispatchResult::Object() const {
  const auto* v = std::get_if<std::shared_ptr<CAutomationObject>>(&value);
  return v ? *v : nullptr;
}

DispatchResult CDispatchDriver::Call(int dispId, std::vector<CDispatchValue> args) {
  DispatchResult r;
  if (!object_) {
    r.status = DispatchStatus::Failed;
    return r;
  }
  r.status = object_->Invoke(dispId, DispatchKind::Method, args, &r.value);
  return r;
}

DispatchResult CDispatchDriver::Get(int dispId) {
  DispatchResult r;
  if (!object_) {
    r.status = DispatchStatus::Failed;
    return r;
  }
  r.status = object_->Invoke(dispId, DispatchKind::PropertyGet, {}, &r.value);
  return r;
}

}  // namespace faxtide
