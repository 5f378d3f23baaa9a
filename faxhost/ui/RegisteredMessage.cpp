/*
 * Gives each message name its own Qt event type on first use and posts events of that type through
 * Qt's queue.
 */
#include "faxhost/ui/RegisteredMessage.h"

#include <QCoreApplication>
#include <map>

namespace faxtide {

QEvent::Type RegisterWindowMessage(const std::string& name) {
  static std::map<std::string, QEvent::Type> types;
  auto it = types.find(name);
  if (it == types.end())
    it = types.emplace(name, static_cast<QEvent::Type>(QEvent::registerEventType())).first;
  return it->second;
}

void PostRegisteredMessage(QObject* receiver, const std::string& name, intptr_t wParam,
                           intptr_t lParam) {
  if (!receiver) return;
  // Qt owns a posted event and deletes it after delivery, so it must come from new.
  QCoreApplication::postEvent(receiver,
                              new CRegisteredMessageEvent(RegisterWindowMessage(name), wParam, lParam));
}

}  // namespace faxtide
