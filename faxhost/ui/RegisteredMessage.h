#pragma once
// Window messages registered by name: every module that registers the same name gets the
// same event type, so a library can post a request that its host window understands.

#include <QEvent>
#include <cstdint>
#include <string>

class QObject;

namespace faxtide {

class CRegisteredMessageEvent : public QEvent {
 public:
  CRegisteredMessageEvent(QEvent::Type type, intptr_t wParam, intptr_t lParam)
      : QEvent(type), wParam(wParam), lParam(lParam) {}
  intptr_t wParam, lParam;
};

QEvent::Type RegisterWindowMessage(const std::string& name);
// Queued: the receiver sees it after the current handler has returned.
void PostRegisteredMessage(QObject* receiver, const std::string& name, intptr_t wParam,
                           intptr_t lParam);

inline constexpr const char* kShowSendDialogMessage = "show send dialog";

}  // namespace faxtide
