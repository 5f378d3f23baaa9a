#pragma once
// Automation by dispatch id: an object answers calls of a member number as a method or a
// property read, with 2-byte integers, texts or objects as values. Failures come back as
// results, never as exceptions.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace faxtide {

class CAutomationObject;

using CDispatchValue =
    std::variant<std::monostate, int16_t, std::string, std::shared_ptr<CAutomationObject>>;

enum class DispatchKind { Method, PropertyGet };

enum class DispatchStatus {
  Ok,
  UnknownMember,    // no such dispatch id, or not callable in this way
  BadArguments,     // wrong number or types of arguments
  Failed,           // the object could not do what was asked
};

class CAutomationObject {
 public:
  virtual ~CAutomationObject() = default;
  virtual DispatchStatus Invoke(int dispId, DispatchKind kind,
                                std::span<const CDispatchValue> args, CDispatchValue* result) = 0;
};

// Creates objects by ProgID. Classes register a factory; unknown ids give null.
using AutomationFactory = std::function<std::shared_ptr<CAutomationObject>()>;
void RegisterAutomationClass(const std::string& progId, AutomationFactory factory);
std::shared_ptr<CAutomationObject> CreateAutomationObject(const std::string& progId);

struct DispatchResult {
  DispatchStatus status = DispatchStatus::Ok;
  CDispatchValue value;
  bool ok() const { return status == DispatchStatus::Ok; }
  // The 2-byte result of a method; `fallback` when there is none.
  int16_t Short(int16_t fallback = 0) const;
  std::string Text() const;
  std::shared_ptr<CAutomationObject> Object() const;
};

// Holds one object and releases it when freed; calls go through it.
class CDispatchDriver {
 public:
  CDispatchDriver() = default;
  explicit CDispatchDriver(std::shared_ptr<CAutomationObject> object) : object_(std::move(object)) {}

  bool IsAttached() const { return object_ != nullptr; }
  void Release() { object_.reset(); }

  DispatchResult Call(int dispId, std::vector<CDispatchValue> args = {});
  DispatchResult Get(int dispId);

 private:
  std::shared_ptr<CAutomationObject> object_;
};

}  // namespace faxtide
